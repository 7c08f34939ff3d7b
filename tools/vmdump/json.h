#pragma once
// A small streaming JSON writer for vmdump: large arrays are written as they are walked.
// float32 and float64 values print with the shortest text that reads back to the same value.
#include <QString>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

class Json {
public:
    explicit Json(FILE* out = stdout) : out_(out) {}
    ~Json() { std::fflush(out_); }

    // Flushes what was written: 0 when all of it reached the output, else the error
    // number of the first write that failed (a full disk, the file-size limit).
    int dokonci() {
        if (std::fflush(out_) != 0) zaznamenej();
        if (!chyba_ && std::ferror(out_)) chyba_ = EIO;
        return chyba_;
    }

    Json& beginObject() { pre(); put('{'); stack_.push_back(true); return *this; }
    Json& endObject() { stack_.pop_back(); put('}'); first_ = false; return *this; }
    Json& beginArray() { pre(); put('['); stack_.push_back(true); return *this; }
    Json& endArray() { stack_.pop_back(); put(']'); first_ = false; return *this; }
    Json& key(const char* k) {
        comma();
        str(k);
        put(':');
        afterKey_ = true;
        return *this;
    }

    Json& value(bool b) { pre(); puts(b ? "true" : "false"); return *this; }
    Json& value(float f) { pre(); num(f); return *this; }
    Json& value(double d) { pre(); num(d); return *this; }
    Json& value(long double d) { return value(double(d)); }
    Json& value(const QString& s) { pre(); str(s.toUtf8().toStdString()); return *this; }
    Json& value(const char* s) { pre(); str(s); return *this; }
    Json& value(const std::string& s) { pre(); str(s); return *this; }
    template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    Json& value(T v) {
        pre();
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        zapis(buf, size_t(r.ptr - buf));
        return *this;
    }
    Json& null() { pre(); puts("null"); return *this; }

    template <typename T>
    Json& field(const char* k, const T& v) { key(k); return value(v); }

    // An array of numbers (or strings) written whole.
    template <typename Range>
    Json& array(const Range& r) {
        beginArray();
        for (const auto& v : r) value(v);
        return endArray();
    }
    template <typename Range>
    Json& fieldArray(const char* k, const Range& r) { key(k); return array(r); }

    void newline() { put('\n'); }

private:
    // The first failure's error number is kept: later writes may set errno otherwise.
    void zaznamenej() {
        if (!chyba_) chyba_ = errno != 0 ? errno : EIO;
    }
    void put(char c) {
        if (std::fputc(c, out_) == EOF) zaznamenej();
    }
    void puts(const char* s) {
        if (std::fputs(s, out_) == EOF) zaznamenej();
    }
    void zapis(const char* b, size_t n) {
        if (std::fwrite(b, 1, n, out_) != n) zaznamenej();
    }
    void comma() {
        if (!stack_.empty()) {
            if (!stack_.back()) put(',');
            stack_.back() = false;
        }
    }
    void pre() {
        if (afterKey_) { afterKey_ = false; return; }
        comma();
    }
    template <typename F>
    void num(F v) {
        if (!std::isfinite(v)) { puts(std::isnan(v) ? "\"NaN\"" : (v > 0 ? "\"Infinity\"" : "\"-Infinity\"")); return; }
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        zapis(buf, size_t(r.ptr - buf));
    }
    void str(const std::string& s) {
        put('"');
        for (unsigned char c : s) {
            switch (c) {
                case '"': puts("\\\""); break;
                case '\\': puts("\\\\"); break;
                case '\n': puts("\\n"); break;
                case '\r': puts("\\r"); break;
                case '\t': puts("\\t"); break;
                default:
                    if (c >= 0x20) put(char(c));
                    else if (std::fprintf(out_, "\\u%04x", c) < 0) zaznamenej();
            }
        }
        put('"');
    }
    FILE* out_;
    int chyba_ = 0;
    std::vector<bool> stack_;
    bool afterKey_ = false;
    bool first_ = true;
};
