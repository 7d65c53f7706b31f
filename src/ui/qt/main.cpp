/*
 * Starts the program by handing its arguments straight to RunZelva.
 */
#include "ui/qt/zelva_app.h"

int main(int argc, char** argv) { return zelva::RunZelva(argc, argv); }
