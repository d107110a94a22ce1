# Shared by the editor's end-to-end tests: TUKO started with the assembly example in its
# start directory, the example chosen with F and opened with E.
mkdir -p "$WORK/run"
cp "$BIN/examples/ASMDEMO.KTF" "$WORK/run/"
e2e_start
e2e_wait "[2.2d]"
e2e_keys f
e2e_wait "<A>    ASMDEMO.KTF"
e2e_keys a
e2e_wait "[Text : E:\\ASMDEMO.KTF]"
e2e_keys e
e2e_wait "TUKO-Editor:  <F2> save+exit   <F10> exit Insert"
