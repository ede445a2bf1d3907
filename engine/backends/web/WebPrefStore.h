#pragma once
// The preference store of the browser build: every value in memory, written as one JSON file in the data
// folder (browser storage, WebStorage.h) at each Flush, to a temporary name and renamed over the old file,
// so the file is always a whole flush. What can go wrong, and what the store does:
//   - a file that is not a store (not JSON, not an object) is renamed aside with a time stamp, logged, and
//     the game starts from a fresh store;
//   - an entry that cannot be read (an unknown type, a value of the wrong form or out of range) is dropped
//     with a log line, and the file as it was is kept aside once;
//   - storage the browser refuses, or a file that cannot be written: the flush fails with the reason
//     (WriteError), the values stay in memory and the next flush tries again.
#include <optional>
#include <string>

#include "engine/prefs/MemoryPrefStore.h"

namespace eng {

class WebPrefStore final : public MemoryPrefStore {
public:
    explicit WebPrefStore(std::string path);
    ~WebPrefStore() override;
    WebPrefStore(const WebPrefStore&) = delete;
    WebPrefStore& operator=(const WebPrefStore&) = delete;

    void SetInt(std::string_view key, int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    bool Flush() override;

    const std::string& Path() const { return path_; }
    const std::string& WriteError() const { return writeError_; }
    const std::optional<std::string>& MovedAsidePath() const { return movedAside_; }

private:
    void Load();
    void KeepAside(const char* why, bool move);

    std::string path_;
    std::optional<std::string> movedAside_;
    std::string writeError_;
    bool dirty_ = false;
};

}  // namespace eng
