#pragma once

#include <filesystem>
#include <string>

namespace talvik {

// The numbered candidates of a result end at this counter value.
constexpr int kLastCollisionNumber = 65535;

// The first free name in the folder: base.ext, else base0.ext, base1.ext, ...
// Raises EFCreateError "Unable to create file "<name>"" when every name up to
// base65535.ext is taken (naming the last), when an existence check fails for
// another reason than a missing name (naming the first), and when a name
// would not lie directly in the folder (naming it).
std::filesystem::path ChooseOutputPath(const std::filesystem::path& folder, const std::string& base,
                                       const std::string& extension);

}  // namespace talvik
