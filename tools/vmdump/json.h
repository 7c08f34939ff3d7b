#pragma once
// A small streaming JSON writer for vmdump: large arrays are written as they are walked.
// float32 and float64 values print with the shortest text that reads back to the same value.
#include <QString>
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
        std::fwrite(buf, 1, size_t(r.ptr - buf), out_);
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
    void put(char c) { std::fputc(c, out_); }
    void puts(const char* s) { std::fputs(s, out_); }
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
        std::fwrite(buf, 1, size_t(r.ptr - buf), out_);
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
                    if (c < 0x20) std::fprintf(out_, "\\u%04x", c);
                    else put(char(c));
            }
        }
        put('"');
    }
    FILE* out_;
    std::vector<bool> stack_;
    bool afterKey_ = false;
    bool first_ = true;
};
