// The program orvita: everything lives in the libraries; see frame/StartUp.h
// for the run and app/Features.h for what joins the frame.
#include "app/Features.h"
#include "frame/StartUp.h"

int main(int argc, char** argv) { return orvita::RunProgram(argc, argv, orvita::RegisterFeatures); }
