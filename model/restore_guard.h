#pragma once
// Keeps the values of some variables and puts them back when the scope is left before
// keep(): a refused or failed operation, by exception or early return, leaves them as
// they were.
//
//     RestoreOnFailure puvodni(SOUB_PD, PVD_Data);
//     ... change them, try what may fail ...
//     puvodni.keep();
#include <cstddef>
#include <tuple>
#include <utility>

template <class... T>
class RestoreOnFailure {
public:
    explicit RestoreOnFailure(T&... vars) : vars_(vars...), saved_(vars...) {}
    RestoreOnFailure(const RestoreOnFailure&) = delete;
    RestoreOnFailure& operator=(const RestoreOnFailure&) = delete;
    ~RestoreOnFailure() { restore(); }

    // The operation succeeded: the new values stay.
    void keep() { active_ = false; }

    // Back to the kept values at once (before a message, say); later changes stay.
    void restore() {
        if (!active_) return;
        active_ = false;
        putBack(std::index_sequence_for<T...>{});
    }

private:
    template <std::size_t... I>
    void putBack(std::index_sequence<I...>) {
        ((std::get<I>(vars_) = std::move(std::get<I>(saved_))), ...);
    }

    std::tuple<T&...> vars_;
    std::tuple<T...> saved_;
    bool active_ = true;
};
