/* The program's entry: all of it is NelkMain (nelk.cpp), which ends the process itself. */
#include "nelk.h"

int main(int argc, char* argv[]) { NelkMain(argc, argv); }
