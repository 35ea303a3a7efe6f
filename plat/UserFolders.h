// The user's own folders as the XDG base-directory rules name them (config,
// state, cache, runtime), the program's folder inside each, and making a
// folder that only this user can reach.
#pragma once

#include <string>

namespace plat {

// The instance identifier: the name of the program's folder in each of the
// user's folders, and of the instance lock's and the hand-over socket's
// folder.
inline constexpr const char *InstanceId = "KM271954-jp,Torvel";

enum class TUserFolder { Config, State, Cache, Runtime };

// The user's folder of that kind: its variable (XDG_CONFIG_HOME,
// XDG_STATE_HOME, XDG_CACHE_HOME, XDG_RUNTIME_DIR) when it holds an absolute
// path (a relative one is ignored, as the rules say), else its default under
// HOME ("~/.config", "~/.local/state", "~/.cache"; the runtime folder has
// none). Without a trailing "/"; empty when there is none.
std::string UserFolder(TUserFolder kind);
// The same rule over the values given (either may be null): for tests.
std::string UserFolderFrom(TUserFolder kind, const char *xdgValue, const char *home);
// "<UserFolder(kind)>/KM271954-jp,Torvel"; empty when the user's folder is.
std::string ProgramFolder(TUserFolder kind);

// Makes `folder` and every missing folder above it (mode 0700), then checks
// that its last `ownDepth` parts are private folders of this user: real
// folders (not symbolic links), owned by the effective user, with no access
// for group or others. The parts above may be shared folders (a home, /run).
// False with `error` ("<path>: <why>") otherwise.
bool EnsurePrivateFolder(const std::string &folder, int ownDepth, std::string *error);

} // namespace plat
