#include "cli/Commands.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/Printable.h"
#include "cli/Subcommand.h"
#include "cli/Words.h"

namespace korvex::cli {

namespace {

// The subcommands, in the order the help lists them.
constexpr std::array<AddSubcommand, 6> subcommandTable{
    &AddCatalogue,
    &AddCheck,
    &AddShow,
    &AddExport,
    &AddImport,
    &AddLayout,
};

constexpr std::string_view description =
    "korvex: the record layouts that Korvex knows for the EI standards published by Vektis,\n"
    "and the files written in them: checked, shown field by field, exported as CSV.";

// CLI11's messages quote arguments as they were given: each one that cannot
// be shown as it is (and the value of each --name=value) is put in its
// printable form, and the whole message is kept to one bounded line.
std::string PrintableMessage(std::string message, std::span<const std::string_view> args) {
    std::vector<std::string_view> quoted(args.begin(), args.end());
    for (std::string_view arg : args)
        if (arg.starts_with("--") && arg.find('=') != std::string_view::npos)
            quoted.push_back(arg.substr(arg.find('=') + 1));
    std::sort(quoted.begin(), quoted.end(),
              [](std::string_view a, std::string_view b) { return a.size() > b.size(); });
    for (std::string_view text : quoted) {
        const std::string shown = Printable(text);
        if (text.empty() || shown == text)
            continue;
        for (std::size_t at = message.find(text); at != std::string::npos; at = message.find(text, at + shown.size()))
            message.replace(at, text.size(), shown);
    }
    return Printable(message, 400);
}

// The command the parser got to, with the words that name it ("korvex catalogue").
std::pair<const CLI::App*, std::string> DeepestCommand(const CLI::App& korvex) {
    const CLI::App* app = &korvex;
    std::string path = korvex.get_name();
    for (std::vector<CLI::App*> chosen = app->get_subcommands(); !chosen.empty(); chosen = app->get_subcommands()) {
        app = chosen.front();
        path += ' ';
        path += app->get_name();
    }
    return {app, path};
}

ExitCode UsageError(const CLI::App& korvex, const CLI::ParseError& error, std::span<const std::string_view> args,
                    std::ostream& err) {
    const auto [app, path] = DeepestCommand(korvex);
    // Without a command CLI11 says only that one is required, whatever the first word was.
    if (app == &korvex && dynamic_cast<const CLI::RequiredError*>(&error)) {
        if (args.empty())
            err << "korvex: a command is required\n";
        else if (args.front().starts_with('-'))
            err << "korvex: unknown option '" << Printable(args.front()) << "'\n";
        else
            err << "korvex: no command named '" << Printable(args.front()) << "'\n";
    } else {
        // The parser's sentences begin with a capital; the tool's messages do not.
        std::string message = error.what();
        if (message.size() > 1 && message[0] >= 'A' && message[0] <= 'Z' && message[1] >= 'a' && message[1] <= 'z')
            message[0] = static_cast<char>(message[0] - 'A' + 'a');
        // "--line: 1 required N missing": the parser's count and type name.
        if (const std::size_t at = message.find(": 1 required "); at != std::string::npos &&
                                                                 message.ends_with(" missing"))
            message = message.substr(0, at) + ": a value is missing";
        err << "korvex: " << PrintableMessage(std::move(message), args) << '\n';
    }
    if (const auto formatter = std::dynamic_pointer_cast<CLI::Formatter>(app->get_formatter()))
        err << formatter->make_usage(app, path);
    err << "Run 'korvex help" << std::string_view(path).substr(korvex.get_name().size()) << "' for more.\n";
    return ExitCode::Usage;
}

// `korvex help [COMMAND...]`: the help of the tool, or of the command that the words name.
ExitCode PrintHelp(const CLI::App& korvex, const std::vector<std::string>& topic, std::ostream& out,
                   std::ostream& err) {
    const CLI::App* app = &korvex;
    std::string path = korvex.get_name();
    for (const std::string& word : topic) {
        const auto named = app->get_subcommands([&word](const CLI::App* sub) { return sub->get_name() == word; });
        if (named.empty()) {
            err << "korvex: '" << path << "' has no command '" << Printable(word) << "'\n"
                << "Run 'korvex help" << std::string_view(path).substr(korvex.get_name().size())
                << "' for its commands.\n";
            return ExitCode::Usage;
        }
        app = named.front();
        path += ' ';
        path += word;
    }
    out << app->get_formatter()->make_help(app, path, CLI::AppFormatMode::Normal);
    return Finish(out, err);
}

}  // namespace

ExitCode Finish(std::ostream& out, std::ostream& err) {
    out.flush();
    if (!out) {
        err << "korvex: could not write the output\n";
        return ExitCode::OutputFailed;
    }
    return ExitCode::Ok;
}

ExitCode Run(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    SetLanguage(checks::Language::English);
    CLI::App korvex{std::string(description), "korvex"};
    // On Windows CLI11 would take /NAME for an option: a path such as /data/x.asc is a file.
    korvex.allow_windows_style_options(false);
    korvex.set_version_flag("--version", "korvex " KORVEX_VERSION, "Print the version and exit");
    korvex.require_subcommand(1);
    korvex.footer(
        "Run 'korvex help COMMAND' or 'korvex COMMAND --help' for the help of one command.\n"
        "Exit status: 0 done, 1 the input has faults (check: its findings; each named),\n"
        "2 bad usage or an input that cannot be read or recognised, 3 no such definition,\n"
        "4 the output could not be written.");

    std::vector<Subcommand> subcommands;
    for (const AddSubcommand add : subcommandTable)
        subcommands.push_back(add(korvex));
    std::vector<std::string> topic;
    CLI::App* help = korvex.add_subcommand("help", "Print this help, or the help of COMMAND");
    help->add_option("COMMAND", topic, "A command, e.g. catalogue");

    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        korvex.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out << korvex.help();
        return Finish(out, err);
    } catch (const CLI::CallForAllHelp&) {
        out << korvex.help("", CLI::AppFormatMode::All);
        return Finish(out, err);
    } catch (const CLI::CallForVersion& version) {
        out << version.what() << '\n';
        return Finish(out, err);
    } catch (const CLI::ParseError& error) {
        return UsageError(korvex, error, args, err);
    }

    if (help->parsed())
        return PrintHelp(korvex, topic, out, err);
    for (const Subcommand& subcommand : subcommands)
        if (subcommand.app->parsed())
            return subcommand.run(out, err);
    // require_subcommand(1) leaves no other way out of the parser.
    return ExitCode::Usage;
}

}  // namespace korvex::cli
