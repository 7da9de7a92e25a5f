// The program orvita: everything lives in the libraries; see frame/StartUp.h.
#include "frame/StartUp.h"

int main(int argc, char** argv) { return orvita::RunProgram(argc, argv); }
