// Process exit codes of the korvex tool.
#pragma once

namespace korvex::cli {

enum class ExitCode : int {
    Ok = 0,
    Faults = 1,             // the input was read and has faults (check: its findings), each named
    Usage = 2,              // bad command line; usage on stderr
    Unreadable = 2,         // an input cannot be read or recognised: the reason on stderr
    UnknownDefinition = 3,  // no definition has that class name
    OutputFailed = 4,       // the output could not be written: never report a short listing as success
};

}  // namespace korvex::cli
