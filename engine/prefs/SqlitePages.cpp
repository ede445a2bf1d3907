#include "engine/prefs/SqlitePages.h"

#include <sqlite3.h>

#include <string>

#include "engine/base/Log.h"

namespace eng {
namespace {

int PageSize(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    int size = 0;
    if (sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        size = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    return size;
}

bool Run(sqlite3* db, const char* sql, const char* tag, const char* what) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK)
        Log::Warn(tag, std::string("cannot give ") + what + " smaller pages (" + sql + "): " + (err ? err : sqlite3_errstr(rc)));
    sqlite3_free(err);
    return rc == SQLITE_OK;
}

}  // namespace

bool UseSmallPages(sqlite3* db, const char* tag, const char* what) {
    if (PageSize(db) == kSmallPageSize) return true;
    const std::string set = "PRAGMA page_size=" + std::to_string(kSmallPageSize);
    // A file with no pages yet (never written) takes the size as it stands.
    if (!Run(db, set.c_str(), tag, what)) return false;
    if (PageSize(db) == kSmallPageSize) return true;
    // Pages of a WAL file keep their size: rebuild the file out of WAL mode, then go back to it.
    if (!Run(db, "PRAGMA journal_mode=DELETE", tag, what)) return false;
    const bool rebuilt = Run(db, set.c_str(), tag, what) && Run(db, "VACUUM", tag, what);
    const bool wal = Run(db, "PRAGMA journal_mode=WAL", tag, what);
    if (rebuilt && wal) Log::Info(tag, std::string(what) + " rebuilt with pages of " + std::to_string(kSmallPageSize) + " bytes");
    return rebuilt && wal;
}

}  // namespace eng
