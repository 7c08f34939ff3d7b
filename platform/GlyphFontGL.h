#pragma once
// Label fonts of the OpenGL panels: bitmap glyphs of a Qt font as display lists in the
// current context, one list per character, written at the current raster position.
// The printable ASCII characters are built with the font; any other character (the Czech
// letters of a user's note, typographic quotes, ...) the first time it is written, and
// kept for every later frame.
#include <QFont>
#include <QHash>
#include <QStringView>
#include <cstdint>
#include <vector>

class GlyphFontGL {
public:
    explicit GlyphFontGL(const QFont& font = QFont());

    // Builds the lists of the characters 32..127 in the current context (freeing what was
    // built before); false when the context gives no lists.
    bool vytvor();
    // Frees every list built so far; the context they were built in must be current.
    void uvolni();
    bool jeVytvoreno() const { return base_ != 0; }
    // The list of character 32 (that of character c is base() + c - 32); 0 before vytvor.
    uint32_t base() const { return base_; }

    // Writes `text` from the current raster position on one line: a line break is written
    // as a space, other control characters draw nothing.
    void vypis(QStringView text);

    // Glyphs built on demand so far (characters outside 32..127).
    int pocetDalsichZnaku() const { return int(dalsi_.size()); }
    // How many glyph lists were built since the font was made (redraws must build none).
    uint64_t pocetSestaveni() const { return sestaveni_; }

private:
    uint32_t glyf(char32_t znak);

    QFont font_;
    uint32_t base_ = 0;
    QHash<char32_t, uint32_t> dalsi_;  // 0: a character that draws nothing
    std::vector<uint32_t> seznamy_;    // kept between calls: no allocation per label
    uint64_t sestaveni_ = 0;
};
