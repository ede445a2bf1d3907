// There are no programs to start in the browser. The C library declares posix_spawnp but has no body for
// it; this one fails, so the desktop's program starters report the failure (the web build opens links with
// WebUrlOpener instead).
#include <errno.h>
#include <spawn.h>

extern "C" int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
                            char* const[], char* const[]) {
    return ENOSYS;
}
