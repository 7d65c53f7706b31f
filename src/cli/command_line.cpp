/*
 * Parses the command line. CLI11's help and version requests go to stdout with status 0. A parse
 * error exits with kExitUsage, and a command's Failure exits with its own status, each message
 * escaped on stderr.
 */
#include <CLI/CLI.hpp>
#include <iostream>

#include "cli/catalogue_access.h"
#include "cli/commands.h"

namespace zelva::cli {

int RunCommandLine(CLI::App& app, int argc, char** argv) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::CallForAllHelp&) {
        std::cout << app.help("", CLI::AppFormatMode::All);
        return 0;
    } catch (const CLI::CallForVersion& e) {
        std::cout << e.what() << '\n';
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "zelva-cli: " << EscapeForMessage(e.what()) << '\n';
        return kExitUsage;
    } catch (const Failure& e) {
        std::cerr << "zelva-cli: " << EscapeForMessage(e.what()) << '\n';
        return e.status;
    }
    return 0;
}

}  // namespace zelva::cli
