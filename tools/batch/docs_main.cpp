// talvik-batch-docs: writes talvik-batch's manual page, its bash completion
// or the README's table of options, made from the option table, on
// standard output. The build runs it for the first two.
#include <iostream>
#include <string>

#include "tools/batch/batch_manual.h"
#include "talvik_version.h"

int main(int argc, char* argv[]) {
  const std::string what = argc == 2 ? argv[1] : "";
  if (what == "man") {
    std::cout << talvik::BatchManualPage(TALVIK_VERSION);
  } else if (what == "bash") {
    std::cout << talvik::BatchBashCompletion();
  } else if (what == "markdown") {
    std::cout << talvik::BatchOptionsMarkdown();
  } else {
    std::cerr << "Usage: talvik-batch-docs man|bash|markdown\n";
    return 2;
  }
  return std::cout.flush() ? 0 : 1;
}
