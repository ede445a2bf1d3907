#include "game/services/AnalyticsCommand.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>

#include "engine/base/DataDir.h"
#include "engine/base/TimeText.h"
#include "game/core/TimeUtils.h"
#include "game/services/UsageEventStore.h"

namespace {

// The record's local date and time, to the second.
std::string LocalText(int64_t ms) { return TimeUtils::ToStoredText(ms); }

std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

void Usage(std::ostream& err) {
    err << "usage: finmerry analytics [--event NAME] [--since DATE] [--format csv|json] [--data-dir DIR] "
           "[--store FILE]\n";
}

}  // namespace

std::optional<int64_t> ParseAnalyticsSince(const std::string& text) {
    if (text.empty()) return std::nullopt;
    if (text.find_first_not_of("0123456789") == std::string::npos && text.size() <= 15 && text.size() > 10) {
        return std::stoll(text);
    }
    for (const char* format : {"%Y-%m-%d %H:%M:%S", "%Y-%m-%dT%H:%M:%S", "%Y-%m-%d"}) {
        if (auto ms = eng::ParseLocalTime(text, format)) return ms;
    }
    return std::nullopt;
}

int RunAnalyticsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    UsageEventFilter filter;
    std::string format = "json";
    std::string store;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        std::string v;
        if (a == "--event") {
            if (!value(v) || v.empty()) return Usage(err), 2;
            filter.event = v;
        } else if (a == "--since") {
            if (!value(v)) return Usage(err), 2;
            filter.sinceMs = ParseAnalyticsSince(v);
            if (!filter.sinceMs) {
                err << "analytics: --since wants yyyy-MM-dd, yyyy-MM-dd HH:mm:ss or milliseconds\n";
                return 2;
            }
        } else if (a == "--format") {
            if (!value(format) || (format != "csv" && format != "json")) return Usage(err), 2;
        } else if (a == "--data-dir") {
            if (!value(v) || v.empty()) return Usage(err), 2;
            eng::SetDataDir(v);
        } else if (a == "--store") {
            if (!value(store) || store.empty()) return Usage(err), 2;
        } else if (a == "--help" || a == "-h") {
            Usage(out);
            return 0;
        } else {
            err << "analytics: unknown argument " << a << "\n";
            Usage(err);
            return 2;
        }
    }
    // Only reads: a data folder that is not there stays not there.
    if (store.empty()) store = eng::DataDirPath() + "/events.sqlite3";

    std::error_code ec;
    if (!std::filesystem::exists(store, ec)) {
        err << "analytics: no event store at " << store << " yet\n";
        out << (format == "csv" ? "id,time,op,path,params,detail\n" : "[]\n");
        return 0;
    }
    UsageEventStore db;
    if (!db.Open(store, true)) {
        err << "analytics: cannot read " << store << "\n";
        return 1;
    }
    // Rows go out as they are read, so a large store never sits in memory whole.
    constexpr auto replace = nlohmann::ordered_json::error_handler_t::replace;
    size_t written = 0;
    std::function<void(const UsageEventRow&)> write;
    if (format == "csv") {
        out << "id,time,op,path,params,detail\n";
        write = [&](const UsageEventRow& r) {
            out << r.id << ',' << CsvField(LocalText(r.timeMs)) << ',' << CsvField(r.op) << ',' << CsvField(r.path)
                << ',' << CsvField(r.params.dump(-1, ' ', false, replace)) << ','
                << CsvField(r.detail.dump(-1, ' ', false, replace)) << '\n';
        };
    } else {
        // The same text as one array dumped with an indent of 2, written an element at a time.
        write = [&](const UsageEventRow& r) {
            nlohmann::ordered_json row;
            row["id"] = r.id;
            row["time_ms"] = r.timeMs;
            row["time"] = LocalText(r.timeMs);
            row["op"] = r.op;
            row["path"] = r.path;
            row["params"] = r.params;
            row["detail"] = r.detail;
            const std::string text = row.dump(2, ' ', false, replace);
            out << (written == 0 ? "[\n  " : ",\n  ");
            for (char c : text) {
                out << c;
                if (c == '\n') out << "  ";
            }
            ++written;
        };
    }
    std::string error;
    const bool ok = db.ForEach(filter, [&](const UsageEventRow& r) { write(r); }, &error);
    if (format == "json") out << (written == 0 ? "[]\n" : "\n]\n");
    if (!ok) {
        err << "analytics: cannot read " << store << ": " << error << "\n";
        return 1;
    }
    return 0;
}

int RunAnalyticsCommand(int argc, char** argv) {
    std::vector<std::string> args;
    int start = 1;
    for (int i = 1; i < argc; ++i) {
        if (argv[i] != nullptr && std::string(argv[i]) == "analytics") {
            start = i + 1;
            break;
        }
    }
    for (int i = start; i < argc; ++i) args.emplace_back(argv[i] == nullptr ? "" : argv[i]);
    return RunAnalyticsCommand(args, std::cout, std::cerr);
}
