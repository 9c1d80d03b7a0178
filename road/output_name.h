#pragma once

#include <filesystem>
#include <string>

namespace talvik {

// The numbered candidates of a result end at this counter value.
constexpr int kLastCollisionNumber = 65535;

// The first free name in the folder: base.ext, else base0.ext, base1.ext, ...
// When every name up to base65535.ext is taken it raises EFCreateError
// "Unable to create file "<last name tried>"".
std::filesystem::path ChooseOutputPath(const std::filesystem::path& folder, const std::string& base,
                                       const std::string& extension);

}  // namespace talvik
