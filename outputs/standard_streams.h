#pragma once

namespace outputs {

// Standard input, output and error, each opened on /dev/null when the program was started with
// it closed, so that no file or pipe the program opens later takes its number: a keyboard pipe
// written where "-" was meant, a record read as the keyboard. Called first thing in the program.
void MakeStandardStreamsSafe();

// False when standard output was closed when the program started, or is open for reading only:
// an output "-" then has nowhere to go.
bool StandardOutputWritable();

}  // namespace outputs
