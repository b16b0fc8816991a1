/*
 * Hands the whole run to ProgramEntry and returns its exit code.
 */
#include "browser/maindd.h"

int main() { return ProgramEntry(); }
