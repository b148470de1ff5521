#pragma once
#include <sys/stat.h>

#include <string>

namespace outputs {

// The directory part of a path ("." for a bare name, "/" for a name at the root).
std::string DirectoryOf(const std::string& path);
// The last component of a path (empty when the path ends in "/").
std::string NameOf(const std::string& path);
// Follows symbolic links to the name that a write would land on. `exists` tells whether that
// name is there (`st` then describes it); 0, or the reason the path cannot be followed.
int FollowLinks(std::string& path, bool& exists, struct stat& st);
// 0 when the existing file `path` (described by `st`) may be written, else the reason. A file
// without a write permission is refused for every user, the superuser included.
int WritableFile(const std::string& path, const struct stat& st);
// Closes a descriptor of ours (-1 afterwards: nothing); false with `why` set on a real error
// (on Linux the descriptor is gone even when close is interrupted).
bool CloseDescriptor(int& fd, std::string& why);
// The C library's text for an error number.
std::string Reason(int error);

}  // namespace outputs
