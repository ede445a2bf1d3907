#pragma once
// Shared set-up for the services tests: a fresh data folder per test and a recorder of the usage sink.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/DataDir.h"
#include "game/services/Nexo.h"

// A fresh folder of its own for one test (inside this process's data folder).
inline std::string FreshTestDir(const std::string& name) {
    std::filesystem::path dir = std::filesystem::path(eng::DataDir()) / "tests" / name;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    return dir.string();
}

// Collects every call that reaches NEXO.Usage while it lives.
class UsageRecorder {
public:
    UsageRecorder() {
        id_ = NEXO::Instance().Usage().AddListener([this](const Nexo::UsageCall& c) { calls.push_back(c); });
    }
    ~UsageRecorder() { NEXO::Instance().Usage().RemoveListener(id_); }
    UsageRecorder(const UsageRecorder&) = delete;
    UsageRecorder& operator=(const UsageRecorder&) = delete;

    std::vector<std::string> Ops() const {
        std::vector<std::string> out;
        for (const auto& c : calls) out.push_back(c.op == "record" ? "record " + c.path : c.op);
        return out;
    }

    std::vector<Nexo::UsageCall> calls;

private:
    int id_ = 0;
};
