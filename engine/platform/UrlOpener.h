#pragma once
// Opens web pages and mail links in the user's programs. Only http, https and mailto addresses pass; the
// desktop version starts xdg-open directly (no shell, the address is one argument) or, headless, only logs.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;
    // False when the address is refused or cannot be handed on.
    virtual bool Open(std::string_view url) = 0;
    // Shows a folder of ours in the file manager (an absolute path to an existing folder).
    virtual bool OpenFolder(std::string_view) { return false; }
};

// http(s)://host... or mailto:something, without spaces or control characters.
bool IsOpenableUrl(std::string_view url);

class DesktopUrlOpener final : public IUrlOpener {
public:
    explicit DesktopUrlOpener(bool headless = false) : headless_(headless) {}
    bool Open(std::string_view url) override;
    bool OpenFolder(std::string_view path) override;

private:
    bool Spawn(const std::string& arg);
    bool headless_;
};

class RecordingUrlOpener final : public IUrlOpener {
public:
    bool Open(std::string_view url) override;
    bool OpenFolder(std::string_view path) override;
    std::vector<std::string> opened;  // accepted addresses, in order
    std::vector<std::string> folders;
    std::vector<std::string> refused;
};

IUrlOpener& UrlOpener();
void SetUrlOpener(std::unique_ptr<IUrlOpener> opener);

}  // namespace eng
