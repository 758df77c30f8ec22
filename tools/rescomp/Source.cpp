/*
 * Compiles the text form of resources into OrvoResource records. The Lexer cuts the text into
 * words, quoted texts and braces, and the Parser holds the current token, reads typed values from
 * it and remembers the first error. OrvoCompileSource reads the head of each resource, then hands
 * the body to the function Parsers() gives for its type, or to ParseHex. A body function writes
 * the binary layout into a fresh OrvoWriter and leaves the resource's closing brace to
 * OrvoCompileSource. Statements may mostly come in any order, so values are gathered first and
 * written in layout order once the brace is reached.
 */
#include "tools/rescomp/Source.h"

#include <cstdlib>
#include <functional>
#include <map>

#include "host/macroman.h"
#include "toolbox/memory/ByteStream.h"

namespace {

// For quoted tokens, text holds the contents without the quotes and with escapes resolved; line is
// where the token starts.
struct Token {
    enum Kind { Word, String, Char, Open, Close, End } kind = End;
    std::string text;
    int line = 0;
};

// Holds a reference to the text, not a copy, so the text must outlive the lexer.
class Lexer {
public:
    Lexer(const std::string& text) : s_(text) {}

    // False with a message on a malformed string or character constant.
    bool next(Token* t, std::string* error) {
        // After a comment the loop starts over, because the newline that ends it, further blanks
        // and further comments still have to be skipped, and the newline counted.
        for (;;) {
            while (pos_ < s_.size() && isspace(static_cast<unsigned char>(s_[pos_]))) {
                if (s_[pos_] == '\n') line_++;
                pos_++;
            }
            // A '#' opens a comment only where a token could start; inside a word it is an
            // ordinary character. A bitmap row therefore cannot begin with '#'.
            if (pos_ < s_.size() && s_[pos_] == '#') {
                while (pos_ < s_.size() && s_[pos_] != '\n') pos_++;
                continue;
            }
            break;
        }
        // Taken after the blanks are skipped, so that an error names the line the token starts on.
        t->line = line_;
        t->text.clear();
        if (pos_ >= s_.size()) {
            t->kind = Token::End;
            return true;
        }
        char c = s_[pos_];
        if (c == '{' || c == '}') {
            t->kind = c == '{' ? Token::Open : Token::Close;
            pos_++;
            return true;
        }
        // The opening quote is kept in c and only the same character closes the text, so \" is
        // needed inside double quotes but a plain apostrophe is not.
        if (c == '"' || c == '\'') {
            t->kind = c == '"' ? Token::String : Token::Char;
            pos_++;
            while (pos_ < s_.size() && s_[pos_] != c) {
                char d = s_[pos_++];
                if (d == '\n') break;
                if (d != '\\') {
                    t->text += d;
                    continue;
                }
                if (pos_ >= s_.size()) break;
                char e = s_[pos_++];
                switch (e) {
                    case 'n': t->text += '\n'; break;
                    case 'r': t->text += '\r'; break;
                    case 't': t->text += '\t'; break;
                    case 'x': {
                        if (pos_ + 2 > s_.size()) break;
                        // Two digits make one byte: \x8E adds the byte 8E and then the marker 01,
                        // which ToMac removes again.
                        t->text += static_cast<char>(std::strtol(s_.substr(pos_, 2).c_str(), nullptr, 16));
                        t->text += '\x01';  // marks a raw byte, taken as it stands
                        pos_ += 2;
                        break;
                    }
                    // Any other escaped character stands for itself, which is how a quote or a
                    // backslash gets into a text.
                    default: t->text += e;
                }
            }
            if (pos_ >= s_.size() || s_[pos_] != c) {
                *error = "unterminated quote";
                return false;
            }
            pos_++;
            return true;
        }
        t->kind = Token::Word;
        // A word ends at a blank, a brace or a double quote. An apostrophe does not end it.
        while (pos_ < s_.size() && !isspace(static_cast<unsigned char>(s_[pos_])) && s_[pos_] != '{' &&
               s_[pos_] != '}' && s_[pos_] != '"')
            t->text += s_[pos_++];
        return true;
    }

    int line() const { return line_; }

private:
    const std::string& s_;
    size_t pos_ = 0;
    int line_ = 1;
};

// Raw bytes written as \xHH carry a marker so that the UTF-8 conversion leaves them alone.
bool ToMac(const std::string& text, std::string* mac) {
    mac->clear();
    std::string run;
    for (size_t i = 0; i < text.size(); i++) {
        // The marker follows its byte, so the test looks one ahead. For a, 8E, 01, b the run "a"
        // is converted, 8E is copied unchanged, the marker is skipped and "b" starts a new run.
        if (i + 1 < text.size() && text[i + 1] == '\x01') {
            std::string converted;
            if (!host::Utf8ToMacRoman(run, &converted)) return false;
            *mac += converted + text[i];
            run.clear();
            i++;
            continue;
        }
        run += text[i];
    }
    std::string converted;
    // Converts what follows the last raw byte, or the whole text when there was none.
    if (!host::Utf8ToMacRoman(run, &converted)) return false;
    *mac += converted;
    return true;
}

// tok_ is the current token, not yet consumed. A successful reader leaves it on the token after
// its value, so advance must be called once before the first read.
class Parser {
public:
    Parser(const std::string& text, const std::string& file) : lex_(text), file_(file) {}

    bool fail(const std::string& message) {
        // Only the first message is kept, as it lies closest to the cause. Callers can thus call
        // fail again after a failed advance without hiding the lexer's message, and can return its
        // false directly.
        if (error_.empty()) error_ = file_ + ":" + std::to_string(tok_.line) + ": " + message;
        return false;
    }
    const std::string& error() const { return error_; }

    bool advance() {
        std::string e;
        if (!lex_.next(&tok_, &e)) return fail(e);
        return true;
    }
    const Token& peek() const { return tok_; }
    bool at(Token::Kind k) const { return tok_.kind == k; }
    bool atWord(const char* w) const { return tok_.kind == Token::Word && tok_.text == w; }

    bool expect(Token::Kind k, const char* what) {
        if (tok_.kind != k) return fail(std::string("expected ") + what);
        return advance();
    }

    // Reads a number in min to max, both included, and moves on. A quoted single character counts
    // as its code, so 'Q' is 81. A word follows C notation through base 0: 0x1F is hexadecimal and
    // 010 is octal, that is 8.
    bool number(int64_t min, int64_t max, int64_t* v) {
        if (tok_.kind == Token::Char && tok_.text.size() == 1) {
            *v = static_cast<uint8_t>(tok_.text[0]);
        } else if (tok_.kind == Token::Word) {
            char* end = nullptr;
            const char* s = tok_.text.c_str();
            bool neg = *s == '-';
            long long n = std::strtoll(s + (neg ? 1 : 0), &end, 0);
            // A leftover character rejects words such as 12ab, and an end still at the start
            // rejects a lone minus sign.
            if (!end || *end || end == s + (neg ? 1 : 0)) return fail("expected a number, found '" + tok_.text + "'");
            *v = neg ? -n : n;
        } else {
            return fail("expected a number");
        }
        // Tested before advancing, so that the message still shows the offending token and its
        // line.
        if (*v < min || *v > max) return fail("number out of range: " + tok_.text);
        return advance();
    }
    bool s16(int16_t* v) {
        int64_t n;
        if (!number(INT16_MIN, INT16_MAX, &n)) return false;
        *v = static_cast<int16_t>(n);
        return true;
    }
    bool u8(uint8_t* v) {
        int64_t n;
        if (!number(0, 255, &n)) return false;
        *v = static_cast<uint8_t>(n);
        return true;
    }
    bool u16(uint16_t* v) {
        int64_t n;
        // The range joins the signed and unsigned ones, so a field of all ones can be written as
        // -1 or as 65535.
        if (!number(INT16_MIN, UINT16_MAX, &n)) return false;
        *v = static_cast<uint16_t>(n);
        return true;
    }
    bool u32(uint32_t* v) {
        int64_t n;
        // As with u16, -1 is accepted and stored as 0xFFFFFFFF.
        if (!number(INT32_MIN, UINT32_MAX, &n)) return false;
        *v = static_cast<uint32_t>(n);
        return true;
    }
    bool text(std::string* mac) {
        if (tok_.kind != Token::String) return fail("expected a quoted text");
        // Converted while the text is still the current token, so an error carries its line.
        if (!ToMac(tok_.text, mac)) return fail("a character of the text has no Macintosh code");
        return advance();
    }
    bool pstring(OrvoWriter& w) {
        std::string s;
        if (!text(&s)) return false;
        // The length is measured after conversion, in Macintosh characters, as a Pascal string has
        // a single length byte. An accented letter that takes two bytes in the source counts once.
        if (s.size() > 255) return fail("text longer than 255 characters");
        w.pstring(s);
        return true;
    }
    bool rect(OrvoWriter& w) {
        // The numbers are stored in the order written, which for a QuickDraw rectangle is top,
        // left, bottom, right.
        for (int i = 0; i < 4; i++) {
            int16_t v;
            if (!s16(&v)) return false;
            w.s16(v);
        }
        return true;
    }
    // { row row ... } of equal lengths.
    bool rows(std::vector<std::string>* out) {
        if (!expect(Token::Open, "'{'")) return false;
        out->clear();
        while (at(Token::Word)) {
            // Each row is compared with the first, so all rows that get through have one width.
            if (!out->empty() && tok_.text.size() != out->front().size()) return fail("rows of different lengths");
            out->push_back(tok_.text);
            if (!advance()) return false;
        }
        // Success guarantees at least one row, and callers rely on that when they take front() for
        // the width.
        if (out->empty()) return fail("no rows");
        return expect(Token::Close, "'}'");
    }
    bool rowsOfSize(size_t width, size_t height, std::vector<std::string>* out) {
        if (!rows(out)) return false;
        if (out->size() != height || out->front().size() != width)
            return fail("expected " + std::to_string(height) + " rows of " + std::to_string(width));
        return true;
    }
    // Any statement keyword.
    bool keyword(std::string* k) {
        if (tok_.kind != Token::Word) return fail("expected a statement");
        *k = tok_.text;
        return advance();
    }

private:
    Lexer lex_;
    std::string file_;
    Token tok_;
    std::string error_;
};

// One bit a pixel, '.' clear and anything else set, rows padded to rowBytes.
void PackBits1(const std::vector<std::string>& rows, size_t rowBytes, OrvoWriter& w) {
    for (const std::string& row : rows) {
        // A row must not exceed rowBytes x 8 pixels, or the index below runs past the buffer;
        // callers derive rowBytes from the width. The leftmost pixel takes the top bit, so
        // "X.X....." becomes 0xA0.
        std::vector<uint8_t> bytes(rowBytes, 0);
        for (size_t x = 0; x < row.size(); x++)
            if (row[x] != '.') bytes[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        w.raw(bytes.data(), bytes.size());
    }
}

// Bytes for a row of so many bits, rounded up to whole 16-bit words: 16 bits take 2 bytes and 17
// take 4.
size_t EvenRowBytes(size_t bits) { return (bits + 15) / 16 * 2; }

// A picture's image rows: those of 7 bytes or fewer as they are, longer ones each as a byte count
// (two bytes past 250) and literal runs of at most 127 bytes, the form the picture player reads.
void PictureRows1(const std::vector<std::string>& rows, size_t rowBytes, OrvoWriter& w) {
    if (rowBytes <= 7) {
        PackBits1(rows, rowBytes, w);
        return;
    }
    for (const std::string& row : rows) {
        OrvoWriter one;
        PackBits1({row}, rowBytes, one);
        const std::vector<uint8_t>& bytes = one.bytes();
        OrvoWriter packed;
        for (size_t at = 0; at < bytes.size(); at += 127) {
            const size_t n = std::min<size_t>(127, bytes.size() - at);
            // The run's lead byte is its length less one. A row of 8 bytes becomes 7 and the 8
            // bytes, 9 in all, and 9 is the count written before it.
            packed.u8(static_cast<uint8_t>(n - 1));
            packed.raw(bytes.data() + at, n);
        }
        // The width of the count depends on rowBytes, not on the packed size. At 250 bytes there
        // are two runs, 252 packed bytes, which still fit one byte; at 256 there are three runs
        // and 259 bytes, which need two.
        if (rowBytes > 250) w.u16(static_cast<uint16_t>(packed.size()));
        else w.u8(static_cast<uint8_t>(packed.size()));
        w.raw(packed.bytes().data(), packed.size());
    }
}

using BodyParser = std::function<bool(Parser&, OrvoWriter&)>;

// Digits may be split into words at will as long as each word holds whole bytes. Empty braces give
// a resource without data.
bool ParseHex(Parser& p, OrvoWriter& w) {
    if (!p.expect(Token::Open, "'{'")) return false;
    while (p.at(Token::Word)) {
        const std::string& h = p.peek().text;
        if (h.size() % 2) return p.fail("hex bytes come in pairs of digits");
        for (size_t i = 0; i < h.size(); i += 2) {
            char* end = nullptr;
            std::string pair = h.substr(i, 2);
            long v = std::strtol(pair.c_str(), &end, 16);
            // strtol stops at the first character that is not a digit, so anything left in the
            // pair is an error.
            if (*end) return p.fail("not a hex digit in '" + h + "'");
            w.u8(static_cast<uint8_t>(v));
        }
        if (!p.advance()) return false;
    }
    return p.expect(Token::Close, "'}'");
}

bool ParseStrList(Parser& p, OrvoWriter& w) {
    // The count goes first but is known last, so a zero holds its place. Patching at offset 0
    // requires w to be empty on entry, which it is, as each resource gets its own writer.
    w.u16(0);
    uint16_t n = 0;
    while (p.at(Token::String)) {
        if (!p.pstring(w)) return false;
        n++;
    }
    w.patch16(0, n);
    return true;
}

bool ParseMenu(Parser& p, OrvoWriter& w) {
    int16_t id = 0;
    std::string title;
    uint32_t enable = 0xFFFFFFFF;
    bool enableGiven = false;
    // Items are gathered apart because the id, title and enable flags precede them in the layout
    // but may follow them in the source.
    OrvoWriter items;
    int itemNo = 0;
    while (!p.at(Token::Close)) {
        std::string k;
        if (!p.keyword(&k)) return false;
        if (k == "id") {
            if (!p.s16(&id)) return false;
        } else if (k == "title") {
            if (!p.text(&title)) return false;
        } else if (k == "enable") {
            if (!p.u32(&enable)) return false;
            enableGiven = true;
        } else if (k == "item") {
            itemNo++;
            if (!p.pstring(items)) return false;
            uint8_t icon = 0, key = 0, mark = 0, style = 0;
            // The options of an item may come in any order, and a repeated one replaces the
            // earlier value. The first other token ends the item and is left for the outer loop.
            for (;;) {
                if (p.atWord("icon")) {
                    if (!p.advance() || !p.u8(&icon)) return false;
                } else if (p.atWord("key")) {
                    if (!p.advance() || !p.u8(&key)) return false;
                } else if (p.atWord("mark")) {
                    if (!p.advance() || !p.u8(&mark)) return false;
                } else if (p.atWord("style")) {
                    if (!p.advance() || !p.u8(&style)) return false;
                } else if (p.atWord("disabled")) {
                    if (!p.advance()) return false;
                    // Bit 0 stands for the menu and bits 1 to 31 for its items, so disabling item
                    // 3 clears 0x8 and gives 0xFFFFFFF7. Items from 32 on have no bit. An earlier
                    // enable statement takes precedence over the word, and a later one replaces
                    // all the bits.
                    if (!enableGiven && itemNo < 32) enable &= ~(1u << itemNo);
                } else {
                    break;
                }
            }
            items.u8(icon);
            items.u8(key);
            items.u8(mark);
            items.u8(style);
        } else {
            return p.fail("unknown MENU statement '" + k + "'");
        }
    }
    if (title.size() > 255) return p.fail("title too long");
    w.s16(id);
    // The menu's width, height and definition procedure fields are left zero.
    w.zeros(8);
    w.u32(enable);
    w.pstring(title);
    w.raw(items.bytes().data(), items.size());
    // A zero where the next item's length would stand ends the list, so an item's own text must
    // not be empty.
    w.u8(0);
    return true;
}

// 'MBAR': the count, then the menu ids in bar order.
bool ParseMenuBar(Parser& p, OrvoWriter& w) {
    w.u16(0);
    uint16_t n = 0;
    while (!p.at(Token::Close)) {
        std::string k;
        if (!p.keyword(&k)) return false;
        if (k != "menus") return p.fail("unknown MBAR statement '" + k + "'");
        // Ids run on until the next 'menus' or the closing brace, and several statements add to
        // one list. Any other word reaches s16 and fails there as not being a number.
        while ((p.at(Token::Word) && !p.atWord("menus")) || p.at(Token::Char)) {
            int16_t id;
            if (!p.s16(&id)) return false;
            w.s16(id);
            n++;
        }
    }
    w.patch16(0, n);
    return true;
}

// 'wmnu': the mnemonic letters of a menu, the title's first, then one an item ('_' none), NUL-ended.
bool ParseMnemonics(Parser& p, OrvoWriter& w) {
    std::string letters;
    bool given = false;
    while (!p.at(Token::Close)) {
        std::string k;
        if (!p.keyword(&k)) return false;
        if (k != "letters") return p.fail("unknown wmnu statement '" + k + "'");
        if (!p.text(&letters)) return false;
        given = true;
    }
    if (!given) return p.fail("a wmnu needs its letters");
    // The data ends at its first NUL, so one brought in by \x00 would cut the letters short.
    if (letters.find('\0') != std::string::npos) return p.fail("letters cannot hold a NUL");
    w.raw(letters.data(), letters.size());
    w.u8(0);
    return true;
}

// Statements name fields; each field is written in the order of the layout.
struct Field {
    const char* name;
    enum Kind { Rect, S16, U8, U32, PStr } kind;
};

bool ParseFields(Parser& p, const std::vector<Field>& fields, std::map<std::string, OrvoWriter>* values,
                 const char* type) {
    while (!p.at(Token::Close)) {
        std::string k;
        if (!p.keyword(&k)) return false;
        const Field* f = nullptr;
        for (const Field& c : fields)
            if (k == c.name) f = &c;
        if (!f) return p.fail(std::string("unknown ") + type + " statement '" + k + "'");
        // Each value is encoded into its own writer under its statement's name, which lets Put
        // write the fields in layout order whatever the source order.
        OrvoWriter& v = (*values)[k];
        // Cleared so that a repeated statement replaces the earlier value instead of appending to
        // it.
        v.bytes().clear();
        bool ok = true;
        switch (f->kind) {
            case Field::Rect: ok = p.rect(v); break;
            case Field::S16: {
                int16_t n = 0;
                ok = p.s16(&n);
                v.s16(n);
                break;
            }
            case Field::U8: {
                uint8_t n = 0;
                ok = p.u8(&n);
                v.u8(n);
                break;
            }
            case Field::U32: {
                uint32_t n = 0;
                ok = p.u32(&n);
                v.u32(n);
                break;
            }
            case Field::PStr: ok = p.pstring(v); break;
        }
        if (!ok) return false;
    }
    return true;
}

// Writes a field's value, or its zero default.
void Put(OrvoWriter& w, std::map<std::string, OrvoWriter>& values, const char* name, size_t zeros) {
    // The number of zeros has to match the field's width, or all later fields shift. For a Pascal
    // string it is 1, the length byte of an empty text.
    auto it = values.find(name);
    if (it != values.end())
        w.raw(it->second.bytes().data(), it->second.size());
    else
        w.zeros(zeros);
}

bool ParseDialog(Parser& p, OrvoWriter& w) {
    std::map<std::string, OrvoWriter> v;
    if (!ParseFields(p, {{"rect", Field::Rect}, {"procid", Field::S16}, {"visible", Field::U8}, {"goaway", Field::U8},
                         {"refcon", Field::U32}, {"items", Field::S16}, {"title", Field::PStr}, {"position", Field::S16}},
                     &v, "DLOG"))
        return false;
    Put(w, v, "rect", 8);
    Put(w, v, "procid", 2);
    Put(w, v, "visible", 1);
    // The visible and goaway flags each take one byte and a filler, which keeps the fields after
    // them on even offsets.
    w.u8(0);
    Put(w, v, "goaway", 1);
    w.u8(0);
    Put(w, v, "refcon", 4);
    Put(w, v, "items", 2);
    Put(w, v, "title", 1);
    if (v.count("position")) {
        // The position needs an even offset, and the title before it may have any length. With 20
        // bytes of fixed fields, the title "Hi" ends at 23, so one zero is added and the position
        // lands at 24.
        if (w.size() % 2) w.u8(0);
        Put(w, v, "position", 2);
    }
    return true;
}

// Without stages, each of the four 4-bit stage entries is set to 5 instead of zero. The position
// needs no padding here, since the 12 bytes before it are an even number.
bool ParseAlert(Parser& p, OrvoWriter& w) {
    std::map<std::string, OrvoWriter> v;
    if (!ParseFields(p, {{"rect", Field::Rect}, {"items", Field::S16}, {"stages", Field::S16}, {"position", Field::S16}},
                     &v, "ALRT"))
        return false;
    Put(w, v, "rect", 8);
    Put(w, v, "items", 2);
    if (v.count("stages"))
        Put(w, v, "stages", 2);
    else
        w.u16(0x5555);
    if (v.count("position")) Put(w, v, "position", 2);
    return true;
}

bool ParseControl(Parser& p, OrvoWriter& w) {
    std::map<std::string, OrvoWriter> v;
    if (!ParseFields(p, {{"rect", Field::Rect}, {"value", Field::S16}, {"visible", Field::U8}, {"max", Field::S16},
                         {"min", Field::S16}, {"procid", Field::S16}, {"refcon", Field::U32}, {"title", Field::PStr}},
                     &v, "CNTL"))
        return false;
    Put(w, v, "rect", 8);
    Put(w, v, "value", 2);
    Put(w, v, "visible", 1);
    // Filler after the one-byte visible flag, so that max starts on an even offset.
    w.u8(0);
    Put(w, v, "max", 2);
    Put(w, v, "min", 2);
    Put(w, v, "procid", 2);
    Put(w, v, "refcon", 4);
    Put(w, v, "title", 1);
    return true;
}

bool ParseItemList(Parser& p, OrvoWriter& w) {
    static const std::map<std::string, uint8_t> kTypes = {
        {"user", 0},   {"button", 4}, {"checkbox", 5}, {"radio", 6},    {"control", 7},
        {"static", 8}, {"edit", 16},  {"icon", 32},    {"picture", 64},
    };
    w.u16(0);
    int n = 0;
    while (!p.at(Token::Close)) {
        std::string k;
        if (!p.keyword(&k)) return false;
        auto it = kTypes.find(k);
        if (it == kTypes.end()) return p.fail("unknown DITL item kind '" + k + "'");
        uint8_t type = it->second;
        // Room for the item's handle, which is filled in once the list is in memory.
        w.u32(0);
        if (!p.rect(w)) return false;
        // Gathered apart, since the type byte and the length come before the data but the word
        // 'disabled' is read after it.
        OrvoWriter data;
        // These kinds carry a text. Of the others, a user item carries nothing and the rest carry
        // the id of a resource.
        if (type == 4 || type == 5 || type == 6 || type == 8 || type == 16) {
            std::string s;
            if (!p.text(&s)) return false;
            if (s.size() > 255) return p.fail("item text longer than 255 characters");
            data.raw(s.data(), s.size());
        } else if (type != 0) {
            int16_t id;
            if (!p.s16(&id)) return false;
            data.s16(id);
        }
        if (p.atWord("disabled")) {
            // The top bit marks a disabled item: a disabled static text is 8 + 128 = 136.
            type |= 128;
            if (!p.advance()) return false;
        }
        w.u8(type);
        w.u8(static_cast<uint8_t>(data.size()));
        w.raw(data.bytes().data(), data.size());
        // The next item has to start on an even offset. The filler is not counted in the length:
        // "Yes" is stored as 3, its three characters and a zero.
        if (data.size() % 2) w.u8(0);
        n++;
    }
    if (n == 0) return p.fail("a DITL needs at least one item");
    // The list stores its count less one, which is why an empty list is refused above.
    w.patch16(0, static_cast<uint16_t>(n - 1));
    return true;
}

bool ParseCursor(Parser& p, OrvoWriter& w) {
    std::vector<std::string> data, mask;
    int16_t v = 0, h = 0;
    while (!p.at(Token::Close)) {
        std::string k;
        if (!p.keyword(&k)) return false;
        if (k == "data") {
            if (!p.rowsOfSize(16, 16, &data)) return false;
        } else if (k == "mask") {
            if (!p.rowsOfSize(16, 16, &mask)) return false;
        } else if (k == "hotspot") {
            if (!p.s16(&v) || !p.s16(&h)) return false;
        } else {
            return p.fail("unknown CURS statement '" + k + "'");
        }
    }
    if (data.empty()) return p.fail("a CURS needs its data rows");
    PackBits1(data, 2, w);
    // Without a mask the drawing masks itself: its set pixels are solid and the clear ones let the
    // background through.
    PackBits1(mask.empty() ? data : mask, 2, w);
    // The hot spot is written and stored vertical first, as in a QuickDraw point.
    w.s16(v);
    w.s16(h);
    return true;
}

// ICON (one 32 x 32 bitmap) and SICN (any number of 16 x 16 bitmaps).
BodyParser BitmapList(size_t size, bool many) {
    // Size and many are captured by value, because the returned function lives on in the table of
    // Parsers() long after this call ends.
    return [size, many](Parser& p, OrvoWriter& w) {
        int n = 0;
        while (!p.at(Token::Close)) {
            std::string k;
            if (!p.keyword(&k)) return false;
            if (k != "bitmap") return p.fail("expected 'bitmap'");
            if (n && !many) return p.fail("only one bitmap here");
            std::vector<std::string> rows;
            if (!p.rowsOfSize(size, size, &rows)) return false;
            // Both sizes in use are multiples of 16, so a row needs no padding: 32 pixels take 4
            // bytes and 16 take 2.
            PackBits1(rows, size / 8, w);
            n++;
        }
        if (!n) return p.fail("no bitmap");
        return true;
    };
}

// One colour with 16-bit components; key is the character that stands for it in pixel rows, or 0
// where colours are not keyed.
struct Colour {
    char key;
    uint16_t r, g, b;
};

bool ParseColour(Parser& p, bool keyed, Colour* c) {
    c->key = 0;
    if (keyed) {
        if (!p.at(Token::Char) || p.peek().text.size() != 1) return p.fail("expected the colour's character, as 'c'");
        c->key = p.peek().text[0];
        if (!p.advance()) return false;
    }
    return p.u16(&c->r) && p.u16(&c->g) && p.u16(&c->b);
}

bool ParseColourIcon(Parser& p, OrvoWriter& w) {
    std::vector<Colour> colours;
    std::vector<std::string> pixels, mask, bitmap;
    while (!p.at(Token::Close)) {
        std::string k;
        if (!p.keyword(&k)) return false;
        if (k == "color") {
            Colour c;
            if (!ParseColour(p, true, &c)) return false;
            colours.push_back(c);
        } else if (k == "pixels") {
            if (!p.rows(&pixels)) return false;
        } else if (k == "mask") {
            if (!p.rows(&mask)) return false;
        } else if (k == "bitmap") {
            if (!p.rows(&bitmap)) return false;
        } else {
            return p.fail("unknown cicn statement '" + k + "'");
        }
    }
    if (pixels.empty() || colours.empty()) return p.fail("a cicn needs colours and pixel rows");
    if (colours.size() > 256) return p.fail("more than 256 colours");
    size_t width = pixels.front().size(), height = pixels.size();
    if (width > 512 || height > 512) return p.fail("icon too large");
    // A layer that was not given is skipped here and gets its default below. A given one must
    // match the pixel size, since all layers share one bounds rectangle.
    for (auto* layer : {&mask, &bitmap})
        if (!layer->empty() && (layer->size() != height || layer->front().size() != width))
            return p.fail("mask and bitmap rows must match the pixel rows");
    // Holds each pixel's colour number, which the default bitmap and the packed pixels both use.
    // The limit of 256 colours lets a number fit one byte.
    std::vector<std::vector<uint8_t>> index(height, std::vector<uint8_t>(width));
    for (size_t y = 0; y < height; y++)
        for (size_t x = 0; x < width; x++) {
            int found = -1;
            // The search runs through to the end, so when two colours share a character the later
            // one is used.
            for (size_t c = 0; c < colours.size(); c++)
                if (colours[c].key == pixels[y][x]) found = static_cast<int>(c);
            if (found < 0) return p.fail(std::string("pixel character '") + pixels[y][x] + "' has no colour");
            index[y][x] = static_cast<uint8_t>(found);
        }
    // By default every pixel is in the mask, and the one-bit image sets all but the first colour.
    if (mask.empty()) mask.assign(height, std::string(width, 'X'));
    if (bitmap.empty()) {
        bitmap.assign(height, std::string(width, '.'));
        for (size_t y = 0; y < height; y++)
            for (size_t x = 0; x < width; x++)
                if (index[y][x]) bitmap[y][x] = 'X';
    }
    // The smallest depth that holds the highest colour number: 2 colours need 1 bit, 5 need 4 and
    // 17 need 8.
    uint16_t depth = colours.size() <= 2 ? 1 : colours.size() <= 4 ? 2 : colours.size() <= 16 ? 4 : 8;
    // Pixel rows are padded from their bit length: 17 pixels at 4 bits are 68 bits, rounded up to
    // 10 bytes.
    auto pixRowBytes = static_cast<uint16_t>(EvenRowBytes(width * depth));
    auto bitRowBytes = static_cast<uint16_t>(EvenRowBytes(width));
    auto bounds = [&](OrvoWriter& o) {
        o.s16(0);
        o.s16(0);
        o.s16(static_cast<int16_t>(height));
        o.s16(static_cast<int16_t>(width));
    };
    // PixMap
    w.u32(0);
    // The high bit of rowBytes tells a PixMap from a BitMap, so 10 is stored as 0x800A. The width
    // limit keeps the real value at 512 or less, clear of the flag.
    w.u16(static_cast<uint16_t>(pixRowBytes | 0x8000));
    bounds(w);
    w.u16(0);           // pmVersion
    w.u16(0);           // packType
    w.u32(0);           // packSize
    // Resolutions are 16.16 fixed point, so 0x0048 in the upper half is 72 dots an inch.
    w.u32(0x00480000);  // hRes
    w.u32(0x00480000);  // vRes
    w.u16(0);           // pixelType
    w.u16(depth);       // pixelSize
    w.u16(1);           // cmpCount
    w.u16(depth);       // cmpSize
    w.u32(0);           // planeBytes
    w.u32(0);           // pmTable
    w.u32(0);           // pmReserved
    // mask and one-bit BitMaps, then the data handle
    for (int i = 0; i < 2; i++) {
        // The base address means nothing in a file and stays zero.
        w.u32(0);
        w.u16(bitRowBytes);
        bounds(w);
    }
    w.u32(0);
    // The data must follow in the order of the records: mask, bitmap, colour table, and the pixels
    // last.
    PackBits1(mask, bitRowBytes, w);
    PackBits1(bitmap, bitRowBytes, w);
    w.u32(0);  // ctSeed
    w.u16(0);  // ctFlags
    w.u16(static_cast<uint16_t>(colours.size() - 1));
    for (size_t c = 0; c < colours.size(); c++) {
        // Each entry repeats its own position as its value, the same number that the pixels store.
        w.u16(static_cast<uint16_t>(c));
        w.u16(colours[c].r);
        w.u16(colours[c].g);
        w.u16(colours[c].b);
    }
    for (size_t y = 0; y < height; y++) {
        std::vector<uint8_t> row(pixRowBytes, 0);
        for (size_t x = 0; x < width; x++) {
            size_t bit = x * depth;
            // The depth divides 8, so a pixel does not cross a byte. At 4 bits, pixel 3 starts at
            // bit 12, which is byte 1 with shift 8 - 4 - 4 = 0, the low half.
            row[bit / 8] |= static_cast<uint8_t>(index[y][x] << (8 - depth - bit % 8));
        }
        w.raw(row.data(), row.size());
    }
    return true;
}

// A one-bit picture in the version 2 format: header, clip, one BitsRect, end.
bool ParsePicture(Parser& p, OrvoWriter& w) {
    std::vector<std::string> rows;
    while (!p.at(Token::Close)) {
        std::string k;
        if (!p.keyword(&k)) return false;
        if (k != "bitmap") return p.fail("unknown PICT statement '" + k + "' (use bitmap or hex)");
        if (!p.rows(&rows)) return false;
    }
    if (rows.empty()) return p.fail("a PICT needs its bitmap rows");
    size_t width = rows.front().size(), height = rows.size();
    // The width limit keeps a row at 256 bytes or less, so its packed length fits the two-byte
    // count.
    if (width > 2048 || height > 2048) return p.fail("picture too large");
    auto frame = [&](OrvoWriter& o) {
        o.s16(0);
        o.s16(0);
        o.s16(static_cast<int16_t>(height));
        o.s16(static_cast<int16_t>(width));
    };
    auto rowBytes = static_cast<uint16_t>(EvenRowBytes(width));
    w.u16(0);  // picSize, patched below
    frame(w);
    // The version opcode and its operand; they make this a version 2 picture, with 16-bit opcodes
    // from here on.
    w.u16(0x0011);
    w.u16(0x02FF);
    // The header opcode takes exactly 24 bytes: -2 and a zero word, two resolutions of 72 dots an
    // inch, the frame and four zero bytes.
    w.u16(0x0C00);
    w.s16(-2);
    w.u16(0);
    w.u32(0x00480000);
    w.u32(0x00480000);
    frame(w);
    w.u32(0);
    w.u16(0x0001);  // clip region: the frame
    // A rectangular region is its own size and its bounds: 2 + 8 = 10 bytes.
    w.u16(10);
    frame(w);
    w.u16(0x0090);  // BitsRect
    w.u16(rowBytes);
    // The bitmap's bounds, the source and the destination are the same rectangle, so the image is
    // drawn unscaled.
    frame(w);
    frame(w);
    frame(w);
    w.u16(0);  // srcCopy
    PictureRows1(rows, rowBytes, w);
    // Opcodes start on even offsets in version 2, and the packed rows may end on an odd one.
    if (w.size() % 2) w.u8(0);
    w.u16(0x00FF);
    // The size field has 16 bits, so a larger picture keeps the low half of its size.
    w.patch16(0, static_cast<uint16_t>(w.size() & 0xFFFF));
    return true;
}

bool ParsePalette(Parser& p, OrvoWriter& w) {
    OrvoWriter entries;
    uint16_t n = 0;
    while (!p.at(Token::Close)) {
        std::string k;
        if (!p.keyword(&k)) return false;
        if (k != "color") return p.fail("unknown pltt statement '" + k + "'");
        Colour c;
        if (!ParseColour(p, false, &c)) return false;
        uint16_t usage = 0, tolerance = 0;
        // Usage and tolerance are optional and belong to the colour just read; the next 'color' or
        // the brace ends them.
        for (;;) {
            if (p.atWord("usage")) {
                if (!p.advance() || !p.u16(&usage)) return false;
            } else if (p.atWord("tolerance")) {
                if (!p.advance() || !p.u16(&tolerance)) return false;
            } else {
                break;
            }
        }
        entries.u16(c.r);
        entries.u16(c.g);
        entries.u16(c.b);
        entries.u16(usage);
        entries.u16(tolerance);
        // Fills the entry up to 16 bytes: three components, usage and tolerance take 10.
        entries.zeros(6);
        n++;
    }
    w.u16(n);
    // Together with the count this makes a 16-byte head, so entry i starts at 16 + 16 x i.
    w.zeros(14);
    w.raw(entries.bytes().data(), entries.size());
    return true;
}

bool ParseVersion(Parser& p, OrvoWriter& w) {
    std::map<std::string, OrvoWriter> v;
    while (!p.at(Token::Close)) {
        std::string k;
        if (!p.keyword(&k)) return false;
        OrvoWriter& o = v[k];
        // A repeated statement starts afresh, so 'numbers' cannot grow beyond its 4 bytes.
        o.bytes().clear();
        if (k == "numbers") {
            for (int i = 0; i < 4; i++) {
                uint8_t b;
                if (!p.u8(&b)) return false;
                o.u8(b);
            }
        } else if (k == "country") {
            int16_t c;
            if (!p.s16(&c)) return false;
            o.s16(c);
        } else if (k == "short" || k == "long") {
            if (!p.pstring(o)) return false;
        } else {
            return p.fail("unknown vers statement '" + k + "'");
        }
    }
    // Layout order, whatever the source order. A missing text becomes a single zero, the empty
    // Pascal string.
    Put(w, v, "numbers", 4);
    Put(w, v, "country", 2);
    Put(w, v, "short", 1);
    Put(w, v, "long", 1);
    return true;
}

// A tab list: `tabs id id ...`, the 'Ongl' of each tab in order after their count.
bool ParseTabList(Parser& p, OrvoWriter& w) {
    if (!p.atWord("tabs")) return p.fail("a 'Tong' is written as tabs id id ...");
    if (!p.advance()) return false;
    OrvoWriter ids;
    uint16_t n = 0;
    // Everything up to the brace is taken as an id, so the word 'tabs' may appear just once.
    while (!p.at(Token::Close)) {
        int16_t id;
        if (!p.s16(&id)) return false;
        ids.s16(id);
        n++;
    }
    w.u16(n);
    w.raw(ids.bytes().data(), ids.size());
    return true;
}

// One tab: `title "t"` and `items id`, stored as the title's characters, a zero and the 'DITL' id.
bool ParseTab(Parser& p, OrvoWriter& w) {
    std::string title;
    int16_t items = 0;
    bool haveItems = false;
    while (!p.at(Token::Close)) {
        std::string k;
        if (!p.keyword(&k)) return false;
        if (k == "title") {
            if (!p.text(&title)) return false;
            // The zero byte marks where the title ends and the id begins, so a title holding one
            // would be split in the wrong place.
            if (title.find('\0') != std::string::npos) return p.fail("a tab title holds no zero byte");
        } else if (k == "items") {
            if (!p.s16(&items)) return false;
            haveItems = true;
        } else {
            return p.fail("unknown Ongl statement '" + k + "'");
        }
    }
    // A flag is needed because 0, the starting value, could also be written as an id.
    if (!haveItems) return p.fail("an 'Ongl' names its DITL with items id");
    w.raw(reinterpret_cast<const uint8_t*>(title.data()), title.size());
    w.u8(0);
    // No padding comes before the id: after a title of 4 characters and the zero it sits at offset
    // 5, so a reader has to find it from the end of the title.
    w.s16(items);
    return true;
}

const std::map<ResType, BodyParser>& Parsers() {
    // Built on the first call and kept for the whole run. A type that is absent here can still be
    // written in hex form.
    static const std::map<ResType, BodyParser> kParsers = {
        {FourCC("STR#"), ParseStrList}, {FourCC("MENU"), ParseMenu},        {FourCC("DLOG"), ParseDialog},
        {FourCC("DITL"), ParseItemList}, {FourCC("ALRT"), ParseAlert},      {FourCC("CNTL"), ParseControl},
        {FourCC("CURS"), ParseCursor},   {FourCC("ICON"), BitmapList(32, false)}, {FourCC("SICN"), BitmapList(16, true)},
        {FourCC("cicn"), ParseColourIcon}, {FourCC("PICT"), ParsePicture},  {FourCC("pltt"), ParsePalette},
        {FourCC("vers"), ParseVersion},  {FourCC("MBAR"), ParseMenuBar},   {FourCC("wmnu"), ParseMnemonics},
        {FourCC("Tong"), ParseTabList},  {FourCC("Ongl"), ParseTab},
    };
    return kParsers;
}

}  // namespace

bool OrvoCompileSource(const std::string& text, const std::string& fileName, const std::string& language,
                       std::vector<OrvoResource>* out, std::string* error) {
    Parser p(text, fileName);
    // Copies the parser's first message to the caller on failure and passes ok on, so each exit
    // can be a single return.
    auto done = [&](bool ok) {
        if (!ok) *error = p.error();
        return ok;
    };
    if (!p.advance()) return done(false);
    while (!p.at(Token::End)) {
        // The type is tested as bytes of source text, so it must be four one-byte characters.
        if (!p.at(Token::Char) || p.peek().text.size() != 4) return done(p.fail("expected a type such as 'STR#'"));
        OrvoResource r;
        const std::string& t = p.peek().text;
        // The first character goes to the top byte: 'ICON' becomes 0x49434F4E. The reference t
        // points into the current token, so this is done before advance replaces it.
        r.type = (static_cast<ResType>(static_cast<uint8_t>(t[0])) << 24) |
                 (static_cast<ResType>(static_cast<uint8_t>(t[1])) << 16) |
                 (static_cast<ResType>(static_cast<uint8_t>(t[2])) << 8) | static_cast<uint8_t>(t[3]);
        if (!p.advance() || !p.s16(&r.id)) return done(false);
        if (p.at(Token::String)) {
            // Set even for an empty name, which is thus kept apart from no name at all.
            r.hasName = true;
            if (!p.text(&r.name)) return done(false);
            if (r.name.size() > 255) return done(p.fail("name longer than 255 characters"));
        }
        std::string lang;
        // Language and attributes may come in either order between the name and the opening brace.
        for (;;) {
            if (p.atWord("lang")) {
                if (!p.advance() || !p.at(Token::Word)) return done(p.fail("expected fr or us"));
                lang = p.peek().text;
                if (lang != "fr" && lang != "us") return done(p.fail("languages are fr and us"));
                if (!p.advance()) return done(false);
            } else if (p.atWord("attributes")) {
                if (!p.advance() || !p.u8(&r.attributes)) return done(false);
            } else {
                break;
            }
        }
        if (!p.expect(Token::Open, "'{'")) return done(false);
        OrvoWriter w;
        bool ok;
        // Tested before the table, so any type can be given as raw bytes, including those with a
        // statement form.
        if (p.atWord("hex")) {
            ok = p.advance() && ParseHex(p, w);
        } else {
            auto it = Parsers().find(r.type);
            if (it == Parsers().end()) return done(p.fail("this type is written as hex { ... }"));
            ok = it->second(p, w);
        }
        if (!ok || !p.expect(Token::Close, "'}' closing the resource")) return done(false);
        r.data = std::move(w.bytes());
        // A resource for the other language is still parsed in full, so its errors are reported,
        // and then dropped; one without a language goes into every build. Resources are appended
        // to out, and those added before an error stay there.
        if (lang.empty() || lang == language) out->push_back(std::move(r));
    }
    return done(true);
}
