#pragma once
// The large fonts (CJK, Thai) come when a text first needs them: the build ships empty stand-ins in the
// font folder and the real files beside the page; the font library asks for one (SetLateFontLoader), the
// page fetches it into the file system, and every text is drawn again with it.
namespace eng::WebFonts {

void Install();

}  // namespace eng::WebFonts
