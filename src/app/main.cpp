/*
 * Hands the command line to RunCasebook unchanged and returns its result as the exit code.
 */
#include "app/App.h"

int main(int argc, char** argv) { return casebook::RunCasebook(argc, argv); }
