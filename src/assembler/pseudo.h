// The pseudo-operations: data, strings, storage, labels, ORG, END, listing switches,
// include files and conditional assembly.
#pragma once

namespace tuko {

struct AsmState;
struct PseudoOp;

// True for IF, ELSE and ENDIF, which are carried out also while lines are skipped.
bool IsConditional(const PseudoOp& op);
// END, ELSE, LISTP and the like, which are followed by nothing but a comment.
bool PseudoTakesNoOperand(const PseudoOp& op);
// Carries it out, or reports that it is not allowed in this setting. Entered with
// CurrentChar on the character after the word.
void RunPseudo(AsmState& s, const PseudoOp& op);

}  // namespace tuko
