#pragma once

#include <filesystem>
#include <string>

namespace talvik {

// The numbered candidates of a result end at this counter value.
constexpr int kLastCollisionNumber = 65535;

// How a taken name is numbered: the window's way, the number straight after
// the base from 0 (holiday0.png, holiday1.png, ...), or after a separator
// from 1 (photo01-1.jpg, photo01-2.jpg, ...), so that a numbered result
// cannot be taken for another photo of a numbered series.
enum class Numbering { Window, Separated };

// The file of that name in the folder. Raises EFCreateError "Unable to
// create file "<path>"" when the name is not a plain file name, which would
// not lie directly in the folder (a name with a separator, a root or a
// drive, "." or ".."). The folder may be given in any spelling ("." too).
std::filesystem::path OutputCandidate(const std::filesystem::path& folder, const std::string& name);

// Whether anything has the name: a file, a folder, or a link, also one that
// leads nowhere (links are not followed). Raises EFCreateError "Unable to
// create file "<shown>"" when the check fails for another reason than a
// missing name (a name too long, a folder that cannot be searched).
bool OutputNameTaken(const std::filesystem::path& path, const std::filesystem::path& shown);

// The first free name in the folder: base.ext, else the numbered names.
// Raises EFCreateError "Unable to create file "<name>"" when every name up
// to the number 65535 is taken (naming the last), when an existence check
// fails for another reason than a missing name (naming the first), and as
// OutputCandidate does.
std::filesystem::path ChooseOutputPath(const std::filesystem::path& folder, const std::string& base,
                                       const std::string& extension, Numbering numbering = Numbering::Window);

}  // namespace talvik
