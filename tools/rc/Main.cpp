// The resource compiler: turns a resource script (icons, menus, extended dialogs, version
// blocks, string tables) into a C++ source file that links the resources into the program.
//
//   hlvry_rc [-I dir]... [--layer Program|Framework] --anchor NAME [--depfile FILE]
//            -o OUTPUT.cpp SCRIPT.rc
//
// Errors are printed as "file:line: error: message" and end the run with status 1, so the
// build stops at the statement that is wrong. Start reading at Lexer.h, then Parser.h.
#include "tools/rc/Emitter.h"
#include "tools/rc/Lexer.h"
#include "tools/rc/Parser.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

namespace {

// Returned for a wrong command line; errors in the script or in writing the results return 1.
constexpr int ExitUsage = 2;

void usage() {
    std::cerr << "usage: hlvry_rc [-I dir]... [--layer Program|Framework] --anchor NAME "
                 "[--depfile FILE] -o OUTPUT.cpp SCRIPT.rc\n";
}

// Writes to a temporary name and renames at the end, so a failure halfway leaves the previous file
// at path as it was.
bool writeFile(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".tmp";
    {
        // The block closes the stream before the rename, so the file is complete when it takes its
        // final name.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out || !(out << text) || !out.flush())
            return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

std::string escapeForDepfile(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#' || c == '\\')
            out += '\\';
        if (c == '$')
            out += '$';
        out += c;
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> includeDirs;
    std::string output, depfile, script;
    rc::EmitOptions options;
    options.layer = "Program";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument and moves i past it, so the loop doesn't read it as an option.
        // Option and value must be separate arguments: -Idir is refused with the usage text.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage();
                std::exit(ExitUsage);
            }
            return argv[++i];
        };
        if (arg == "-I")
            includeDirs.push_back(value());
        else if (arg == "-o")
            output = value();
        else if (arg == "--depfile")
            depfile = value();
        else if (arg == "--anchor")
            options.anchor = value();
        else if (arg == "--layer")
            options.layer = value();
        else if (!arg.empty() && arg[0] != '-' && script.empty())
            script = arg;
        else {
            usage();
            return ExitUsage;
        }
    }
    if (script.empty() || output.empty() || options.anchor.empty() ||
        (options.layer != "Program" && options.layer != "Framework")) {
        usage();
        return ExitUsage;
    }
    const auto slash = script.find_last_of('/');
    // Only the file name is kept, so the table shows the same name whichever directory the script
    // is called from.
    options.scriptName = slash == std::string::npos ? script : script.substr(slash + 1);

    try {
        rc::Lexer lexer(includeDirs);
        std::vector<rc::Token> tokens = lexer.run(script);
        rc::Parser parser(std::move(tokens), rc::Lexer::directoryOf(script));
        const std::vector<rc::Resource> resources = parser.parse();
        // Reached only when the whole script has been read and parsed: an error before this throws
        // and leaves an existing output untouched.
        if (!writeFile(output, rc::emitSource(resources, options))) {
            std::cerr << output << ": error: cannot write the output\n";
            return 1;
        }
        // Has to follow parse(), which fills the list of icon files. The result is a single rule,
        // the output followed by the script, its includes and its icons, so that a change to one
        // of them triggers a rebuild.
        if (!depfile.empty()) {
            std::string text = escapeForDepfile(output) + ":";
            for (const std::string& f : lexer.filesRead())
                text += " " + escapeForDepfile(f);
            for (const std::string& f : parser.iconFiles())
                text += " " + escapeForDepfile(f);
            if (!writeFile(depfile, text + "\n")) {
                std::cerr << depfile << ": error: cannot write the dependency file\n";
                return 1;
            }
        }
    } catch (const rc::CompileError& e) {
        std::cerr << e.place().file;
        if (e.place().line > 0)
            std::cerr << ":" << e.place().line;
        std::cerr << ": error: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
