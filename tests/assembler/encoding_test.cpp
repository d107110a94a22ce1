// Every instruction in every addressing mode: the operand text and the bytes the
// 68HC11 opcode map gives for it (plus TUKO's TRON, TROFF and BKPT).
#include <gtest/gtest.h>

#include "asm_helper.h"

namespace tuko::test {
namespace {

// One case of either table: a single source line and the complete image it must assemble to. Both
// tests treat a row as a program of its own, so a row can't use a label defined in another one.
struct Row {
  // Written without a line end, because Lines appends CR LF. The statement may start in the first
  // column, since a word there is still recognised as an instruction. Separate words with blanks
  // and not tabs, which the assembler rejects outside comments.
  const char* source;
  // Must be spelled exactly as HexBytes prints it: two upper-case hex digits per byte, one blank
  // between bytes and none at the ends. The comparison is by text, so "8b 12" would fail against
  // "8B 12" although the values agree.
  const char* bytes;
};

// The operands $12 and $1234 are chosen to select the width: LDAA $12 takes the direct opcode 96
// with one address byte, LDAA $1234 the extended B6 with two. Indexing by Y usually adds the
// prefix 18, but CPX, LDX, STX and CPD take CD there, and CPY, LDY and STY take 1A with X. Branch
// distances count from the end of the instruction: BRA * is two bytes long, so it holds -2, or FE;
// BRSET with a direct address is four bytes, giving FC, and its Y form has a prefix more, giving
// FB.
const Row Rows[] = {
    // Inherent
    {"ABA", "1B"}, {"ABX", "3A"}, {"ASLA", "48"}, {"ASLB", "58"}, {"ASLD", "05"},
    {"ASRA", "47"}, {"ASRB", "57"}, {"CBA", "11"}, {"CLC", "0C"}, {"CLI", "0E"},
    {"CLRA", "4F"}, {"CLRB", "5F"}, {"CLV", "0A"}, {"COMA", "43"}, {"COMB", "53"},
    {"DAA", "19"}, {"DECA", "4A"}, {"DECB", "5A"}, {"DES", "34"}, {"DEX", "09"},
    {"FDIV", "03"}, {"IDIV", "02"}, {"INCA", "4C"}, {"INCB", "5C"}, {"INS", "31"},
    {"INX", "08"}, {"LSLA", "48"}, {"LSLB", "58"}, {"LSLD", "05"}, {"LSRA", "44"},
    {"LSRB", "54"}, {"LSRD", "04"}, {"MUL", "3D"}, {"NEGA", "40"}, {"NEGB", "50"},
    {"NOP", "01"}, {"PSHA", "36"}, {"PSHB", "37"}, {"PSHX", "3C"}, {"PULA", "32"},
    {"PULB", "33"}, {"PULX", "38"}, {"ROLA", "49"}, {"ROLB", "59"}, {"RORA", "46"},
    {"RORB", "56"}, {"RTI", "3B"}, {"RTS", "39"}, {"SBA", "10"}, {"SEC", "0D"},
    {"SEI", "0F"}, {"SEV", "0B"}, {"STOP", "CF"}, {"SWI", "3F"}, {"TAB", "16"},
    {"TAP", "06"}, {"TBA", "17"}, {"TEST", "00"}, {"TPA", "07"}, {"TROFF", "C7"},
    {"TRON", "87"}, {"TSTA", "4D"}, {"TSTB", "5D"}, {"TSX", "30"}, {"TXS", "35"},
    {"WAI", "3E"}, {"XGDX", "8F"},
    {"ABY", "18 3A"}, {"DEY", "18 09"}, {"INY", "18 08"}, {"PSHY", "18 3C"},
    {"PULY", "18 38"}, {"TSY", "18 30"}, {"TYS", "18 35"}, {"XGDY", "18 8F"},
    // 8-bit: immediate, direct, extended, ,X and ,Y
    {"ADCA #$12", "89 12"}, {"ADCA $12", "99 12"}, {"ADCA $1234", "B9 12 34"}, {"ADCA $12,X", "A9 12"}, {"ADCA $12,Y", "18 A9 12"},
    {"ADCB #$12", "C9 12"}, {"ADCB $12", "D9 12"}, {"ADCB $1234", "F9 12 34"}, {"ADCB $12,X", "E9 12"}, {"ADCB $12,Y", "18 E9 12"},
    {"ADDA #$12", "8B 12"}, {"ADDA $12", "9B 12"}, {"ADDA $1234", "BB 12 34"}, {"ADDA $12,X", "AB 12"}, {"ADDA $12,Y", "18 AB 12"},
    {"ADDB #$12", "CB 12"}, {"ADDB $12", "DB 12"}, {"ADDB $1234", "FB 12 34"}, {"ADDB $12,X", "EB 12"}, {"ADDB $12,Y", "18 EB 12"},
    {"ANDA #$12", "84 12"}, {"ANDA $12", "94 12"}, {"ANDA $1234", "B4 12 34"}, {"ANDA $12,X", "A4 12"}, {"ANDA $12,Y", "18 A4 12"},
    {"ANDB #$12", "C4 12"}, {"ANDB $12", "D4 12"}, {"ANDB $1234", "F4 12 34"}, {"ANDB $12,X", "E4 12"}, {"ANDB $12,Y", "18 E4 12"},
    {"BITA #$12", "85 12"}, {"BITA $12", "95 12"}, {"BITA $1234", "B5 12 34"}, {"BITA $12,X", "A5 12"}, {"BITA $12,Y", "18 A5 12"},
    {"BITB #$12", "C5 12"}, {"BITB $12", "D5 12"}, {"BITB $1234", "F5 12 34"}, {"BITB $12,X", "E5 12"}, {"BITB $12,Y", "18 E5 12"},
    {"CMPA #$12", "81 12"}, {"CMPA $12", "91 12"}, {"CMPA $1234", "B1 12 34"}, {"CMPA $12,X", "A1 12"}, {"CMPA $12,Y", "18 A1 12"},
    {"CMPB #$12", "C1 12"}, {"CMPB $12", "D1 12"}, {"CMPB $1234", "F1 12 34"}, {"CMPB $12,X", "E1 12"}, {"CMPB $12,Y", "18 E1 12"},
    {"EORA #$12", "88 12"}, {"EORA $12", "98 12"}, {"EORA $1234", "B8 12 34"}, {"EORA $12,X", "A8 12"}, {"EORA $12,Y", "18 A8 12"},
    {"EORB #$12", "C8 12"}, {"EORB $12", "D8 12"}, {"EORB $1234", "F8 12 34"}, {"EORB $12,X", "E8 12"}, {"EORB $12,Y", "18 E8 12"},
    {"LDAA #$12", "86 12"}, {"LDAA $12", "96 12"}, {"LDAA $1234", "B6 12 34"}, {"LDAA $12,X", "A6 12"}, {"LDAA $12,Y", "18 A6 12"},
    {"LDAB #$12", "C6 12"}, {"LDAB $12", "D6 12"}, {"LDAB $1234", "F6 12 34"}, {"LDAB $12,X", "E6 12"}, {"LDAB $12,Y", "18 E6 12"},
    {"ORAA #$12", "8A 12"}, {"ORAA $12", "9A 12"}, {"ORAA $1234", "BA 12 34"}, {"ORAA $12,X", "AA 12"}, {"ORAA $12,Y", "18 AA 12"},
    {"ORAB #$12", "CA 12"}, {"ORAB $12", "DA 12"}, {"ORAB $1234", "FA 12 34"}, {"ORAB $12,X", "EA 12"}, {"ORAB $12,Y", "18 EA 12"},
    {"SBCA #$12", "82 12"}, {"SBCA $12", "92 12"}, {"SBCA $1234", "B2 12 34"}, {"SBCA $12,X", "A2 12"}, {"SBCA $12,Y", "18 A2 12"},
    {"SBCB #$12", "C2 12"}, {"SBCB $12", "D2 12"}, {"SBCB $1234", "F2 12 34"}, {"SBCB $12,X", "E2 12"}, {"SBCB $12,Y", "18 E2 12"},
    {"SUBA #$12", "80 12"}, {"SUBA $12", "90 12"}, {"SUBA $1234", "B0 12 34"}, {"SUBA $12,X", "A0 12"}, {"SUBA $12,Y", "18 A0 12"},
    {"SUBB #$12", "C0 12"}, {"SUBB $12", "D0 12"}, {"SUBB $1234", "F0 12 34"}, {"SUBB $12,X", "E0 12"}, {"SUBB $12,Y", "18 E0 12"},
    // 16-bit
    {"ADDD #$1234", "C3 12 34"}, {"ADDD $12", "D3 12"}, {"ADDD $1234", "F3 12 34"}, {"ADDD $12,X", "E3 12"}, {"ADDD $12,Y", "18 E3 12"},
    {"CPX #$1234", "8C 12 34"}, {"CPX $12", "9C 12"}, {"CPX $1234", "BC 12 34"}, {"CPX $12,X", "AC 12"}, {"CPX $12,Y", "CD AC 12"},
    {"LDD #$1234", "CC 12 34"}, {"LDD $12", "DC 12"}, {"LDD $1234", "FC 12 34"}, {"LDD $12,X", "EC 12"}, {"LDD $12,Y", "18 EC 12"},
    {"LDS #$1234", "8E 12 34"}, {"LDS $12", "9E 12"}, {"LDS $1234", "BE 12 34"}, {"LDS $12,X", "AE 12"}, {"LDS $12,Y", "18 AE 12"},
    {"LDX #$1234", "CE 12 34"}, {"LDX $12", "DE 12"}, {"LDX $1234", "FE 12 34"}, {"LDX $12,X", "EE 12"}, {"LDX $12,Y", "CD EE 12"},
    {"SUBD #$1234", "83 12 34"}, {"SUBD $12", "93 12"}, {"SUBD $1234", "B3 12 34"}, {"SUBD $12,X", "A3 12"}, {"SUBD $12,Y", "18 A3 12"},
    // Stores and JSR
    {"JSR $12", "9D 12"}, {"JSR $1234", "BD 12 34"}, {"JSR $12,X", "AD 12"}, {"JSR $12,Y", "18 AD 12"},
    {"STAA $12", "97 12"}, {"STAA $1234", "B7 12 34"}, {"STAA $12,X", "A7 12"}, {"STAA $12,Y", "18 A7 12"},
    {"STAB $12", "D7 12"}, {"STAB $1234", "F7 12 34"}, {"STAB $12,X", "E7 12"}, {"STAB $12,Y", "18 E7 12"},
    {"STD $12", "DD 12"}, {"STD $1234", "FD 12 34"}, {"STD $12,X", "ED 12"}, {"STD $12,Y", "18 ED 12"},
    {"STS $12", "9F 12"}, {"STS $1234", "BF 12 34"}, {"STS $12,X", "AF 12"}, {"STS $12,Y", "18 AF 12"},
    {"STX $12", "DF 12"}, {"STX $1234", "FF 12 34"}, {"STX $12,X", "EF 12"}, {"STX $12,Y", "CD EF 12"},
    // Memory operations: an address below 256 is still extended
    {"ASL $12", "78 00 12"}, {"ASL $1234", "78 12 34"}, {"ASL $12,X", "68 12"}, {"ASL $12,Y", "18 68 12"},
    {"ASR $12", "77 00 12"}, {"ASR $1234", "77 12 34"}, {"ASR $12,X", "67 12"}, {"ASR $12,Y", "18 67 12"},
    {"CLR $12", "7F 00 12"}, {"CLR $1234", "7F 12 34"}, {"CLR $12,X", "6F 12"}, {"CLR $12,Y", "18 6F 12"},
    {"COM $12", "73 00 12"}, {"COM $1234", "73 12 34"}, {"COM $12,X", "63 12"}, {"COM $12,Y", "18 63 12"},
    {"DEC $12", "7A 00 12"}, {"DEC $1234", "7A 12 34"}, {"DEC $12,X", "6A 12"}, {"DEC $12,Y", "18 6A 12"},
    {"INC $12", "7C 00 12"}, {"INC $1234", "7C 12 34"}, {"INC $12,X", "6C 12"}, {"INC $12,Y", "18 6C 12"},
    {"JMP $12", "7E 00 12"}, {"JMP $1234", "7E 12 34"}, {"JMP $12,X", "6E 12"}, {"JMP $12,Y", "18 6E 12"},
    {"LSL $12", "78 00 12"}, {"LSL $1234", "78 12 34"}, {"LSL $12,X", "68 12"}, {"LSL $12,Y", "18 68 12"},
    {"LSR $12", "74 00 12"}, {"LSR $1234", "74 12 34"}, {"LSR $12,X", "64 12"}, {"LSR $12,Y", "18 64 12"},
    {"NEG $12", "70 00 12"}, {"NEG $1234", "70 12 34"}, {"NEG $12,X", "60 12"}, {"NEG $12,Y", "18 60 12"},
    {"ROL $12", "79 00 12"}, {"ROL $1234", "79 12 34"}, {"ROL $12,X", "69 12"}, {"ROL $12,Y", "18 69 12"},
    {"ROR $12", "76 00 12"}, {"ROR $1234", "76 12 34"}, {"ROR $12,X", "66 12"}, {"ROR $12,Y", "18 66 12"},
    {"TST $12", "7D 00 12"}, {"TST $1234", "7D 12 34"}, {"TST $12,X", "6D 12"}, {"TST $12,Y", "18 6D 12"},
    // The Y register and CPD
    {"CPY #$1234", "18 8C 12 34"}, {"CPY $12", "18 9C 12"}, {"CPY $1234", "18 BC 12 34"}, {"CPY $12,X", "1A AC 12"}, {"CPY $12,Y", "18 AC 12"},
    {"LDY #$1234", "18 CE 12 34"}, {"LDY $12", "18 DE 12"}, {"LDY $1234", "18 FE 12 34"}, {"LDY $12,X", "1A EE 12"}, {"LDY $12,Y", "18 EE 12"},
    {"STY $12", "18 DF 12"}, {"STY $1234", "18 FF 12 34"}, {"STY $12,X", "1A EF 12"}, {"STY $12,Y", "18 EF 12"},
    {"CPD #$1234", "1A 83 12 34"}, {"CPD $12", "1A 93 12"}, {"CPD $1234", "1A B3 12 34"}, {"CPD $12,X", "1A A3 12"}, {"CPD $12,Y", "CD A3 12"},
    // Branches to themselves
    {"BRA *", "20 FE"}, {"BRN *", "21 FE"}, {"BHI *", "22 FE"}, {"BLS *", "23 FE"},
    {"BCC *", "24 FE"}, {"BHS *", "24 FE"}, {"BCS *", "25 FE"}, {"BLO *", "25 FE"},
    {"BNE *", "26 FE"}, {"BEQ *", "27 FE"}, {"BVC *", "28 FE"}, {"BVS *", "29 FE"},
    {"BPL *", "2A FE"}, {"BMI *", "2B FE"}, {"BGE *", "2C FE"}, {"BLT *", "2D FE"},
    {"BGT *", "2E FE"}, {"BLE *", "2F FE"}, {"BSR *", "8D FE"},
    // Bit operations: direct, ,X and ,Y
    {"BSET $12,$34", "14 12 34"}, {"BSET $12,X,$34", "1C 12 34"}, {"BSET $12,Y,$34", "18 1C 12 34"},
    {"BCLR $12,$34", "15 12 34"}, {"BCLR $12,X,$34", "1D 12 34"}, {"BCLR $12,Y,$34", "18 1D 12 34"},
    {"BRSET $12,$34,*", "12 12 34 FC"}, {"BRSET $12,X,$34,*", "1E 12 34 FC"}, {"BRSET $12,Y,$34,*", "18 1E 12 34 FB"},
    {"BRCLR $12,$34,*", "13 12 34 FC"}, {"BRCLR $12,X,$34,*", "1F 12 34 FC"}, {"BRCLR $12,Y,$34,*", "18 1F 12 34 FB"},
    {"BKPT #3", "4B 03"},
};

// Checks opcode, prefix and operand bytes together, one instruction per assembly. The expectations
// don't stop the test, so one run reports every row that is wrong. Pairs such as ASL and LSL, BCC
// and BHS, or BCS and BLO are two names for one opcode and have equal bytes on purpose.
TEST(Encoding, EveryInstructionInEveryMode) {
  // Order in the table has no effect, as Assemble starts with new names, fixups and code for each
  // row. A further instruction needs no more than a row of its own.
  for (const Row& row : Rows) {
    // Without an ORG the location counter starts at 0. The rows that use * don't depend on that,
    // because a branch to itself has the same distance at any address.
    Assembled a = Assemble(Lines({row.source}));
    EXPECT_TRUE(a.ok) << row.source << ": " << a.lines.Get(6) << a.lines.Get(5);
    // Compares the whole image, so a missing prefix or a surplus byte fails as surely as a wrong
    // opcode. After a failed pass bytes is still empty, and the row is then reported here as well
    // as above.
    EXPECT_EQ(a.bytes, row.bytes) << row.source;
  }
}

// The other operand syntaxes and the choices of width.
const Row Forms[] = {
    {"LDAA $10", "96 10"},         {"LDAA $1000", "B6 10 00"},    {"LDAA 5,X", "A6 05"},
    {"LDAA ,Y", "18 A6 00"},       {"LDAA #5", "86 05"},          {"LDAA #$1234", "86 34"},
    {"LDAA #$41", "86 41"},        {"LDAA #65", "86 41"},         {"LDAA #'A'", "86 41"},
    {"LDAA #'A", "86 41"},         {"LDAA #%101", "86 05"},       {"LDAA #' '", "86 20"},
    {"LDD #$1234", "CC 12 34"},    {"LDX 0,Y", "CD EE 00"},       {"LDY 0,X", "1A EE 00"},
    {"LDY #1", "18 CE 00 01"},     {"STY 2,X", "1A EF 02"},       {"CPD 0,Y", "CD A3 00"},
    {"CPD #1", "1A 83 00 01"},     {"CPY $20", "18 9C 20"},       {"CLR $10", "7F 00 10"},
    {"JMP $10", "7E 00 10"},       {"JSR $10", "9D 10"},          {"LDAA 255", "96 FF"},
    {"LDAA 256", "B6 01 00"},      {"BSET $10 #$80", "14 10 80"}, {"BSET $10,#$80", "14 10 80"},
    {"BSET 0,X #1", "1C 00 01"},   {"BCLR 3,Y,$40", "18 1D 03 40"},
    {"BRSET $10,$01,*", "12 10 01 FC"}, {"BRSET $10 $01 *", "12 10 01 FC"},
    {"LDX #2+3*4", "CE 00 0E"},    {"LDX #10-4-3", "CE 00 03"},   {"LDX #7/2", "CE 00 03"},
    {"LDAA 1-2", "B6 FF FF"},      {"LDX #$FFFF/2", "CE 00 00"},  {"LDX #$8000/2", "CE C0 00"},
    {"LDX #$FFFF*$FFFF", "CE 00 01"}, {"LDX #65535+1", "CE 00 00"},
    {"LDX #2+ 3", "CE 00 05"},     {"LDX #5 +3", "CE 00 05"},    
    {"BRA *+4", "20 02"},          {"BRA *-2", "20 FC"},          {"LDX #*+2*2", "CE 00 04"},
    {"NOP just a comment", "01"},  {"NOP ; comment", "01"},       {"ldaa #$1f", "86 1F"},
    {"FCB 1,2,$FF,'A'", "01 02 FF 41"}, {"DB 300", "2C"},         {"FDB $1234,5", "12 34 00 05"},
    {"DW 1", "00 01"},             {"FCW 2", "00 02"},            {"FCC 'AB C'", "41 42 20 43"},
    {"ASC 'x'", "78"},             {"STR 'ABC'", "03 41 42 43"},  {"STR ''", "00"},
    {"DS 3", "FF FF FF"},          {"DS 0", ""},
};

// Pins down how operands are read and calculated. Arithmetic is 16 bits wide and wraps, so 65535+1
// gives 0. Division takes its operands as signed: $FFFF/2 is -1/2, which truncates to 0, and
// $8000/2 is -32768/2 = -16384, or $C000. Multiplication binds tighter than addition, so 2+3*4 is
// 14 (0E), and equal ranks go from left to right, so 10-4-3 is 3.
TEST(Encoding, OperandForms) {
  // The value decides between direct and extended: 255 gives 96 FF, 256 gives B6 01 00, and 1-2
  // wraps to $FFFF and so is extended too. CLR and JMP have no direct form and keep two address
  // bytes even for $10, while JSR $10 is direct.
  for (const Row& row : Forms) {
    // Here the start at 0 does matter: * stands for 0 in LDX #*+2*2, which gives 4. For branches
    // it cancels out: BRA *+4 stores 4 less its own two bytes, 02, and BRA *-2 stores -4, FC.
    Assembled a = Assemble(Lines({row.source}));
    // Success is part of what these rows prove, since several look incomplete or carry extra text.
    // A quote may lack its closing mark, ,Y without a number means offset 0, and the bit
    // operations accept a blank or a comma before the mask, with or without #. A blank after an
    // operator is skipped, so 2+ 3 is 5, but a blank after a complete value ends the operand: in 5
    // +3 the rest is ignored like a comment.
    EXPECT_TRUE(a.ok) << row.source << ": " << a.lines.Get(6) << a.lines.Get(5);
    // Values too wide for a byte lose their high part without an error: LDAA #$1234 stores 34, and
    // DB 300, which is $012C, stores 2C. Words are stored high byte first, so FDB $1234,5 gives 12
    // 34 00 05. STR puts the length before the characters, 03 for 'ABC', where FCC and ASC store
    // the characters alone. DS fills its space with FF, which therefore counts as part of the
    // image.
    EXPECT_EQ(a.bytes, row.bytes) << row.source;
  }
}

}  // namespace
}  // namespace tuko::test
