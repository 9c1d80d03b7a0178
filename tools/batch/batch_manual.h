// talvik-batch's manual page, its bash completion and the README's table of
// options, made from the option table and the texts of --help, so that
// none of them can say otherwise. The build writes the first two
// (talvik-batch-docs) and installs them; a test checks the README's table.
#pragma once

#include <string>

namespace talvik {

// The manual page in man(7) roff, of the version given.
std::string BatchManualPage(const std::string& version);

// A bash completion script: options, the words of the options that take
// words (types, filters, fits ...), folders and files where those are asked.
std::string BatchBashCompletion();

// The README's table of options, in Markdown.
std::string BatchOptionsMarkdown();

}  // namespace talvik
