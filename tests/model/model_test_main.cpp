// Entry of the model test programs. The C library takes the locale of the environment, as
// an application object sets it, so a run with LC_ALL=cs_CZ.UTF-8 (scripts/test.sh) reads
// and writes every file while the C library's numbers have the users' decimal comma: what
// the program writes must not depend on it. The texts the tests compare stay those of "C":
// the shown numbers (QLocale's default, which a test of the Czech texts sets itself) and
// the system's error texts.
#include <gtest/gtest.h>

#include <QLocale>

#include <clocale>
#include <cstdlib>
#include <string>

namespace {

// A locale the environment names but the system lacks fails every test of the program,
// rather than letting them pass in another locale.
class LocaleProstredi : public ::testing::Environment {
public:
    explicit LocaleProstredi(bool nastaveno) : nastaveno_(nastaveno) {}
    void SetUp() override {
        if (!nastaveno_) {
            const char* all = std::getenv("LC_ALL");
            const char* lang = std::getenv("LANG");
            FAIL() << "the locale of the environment cannot be set (LC_ALL=" << (all ? all : "")
                   << ", LANG=" << (lang ? lang : "") << "): generate it (scripts/install-deps.sh)";
        }
    }

private:
    bool nastaveno_;
};

}  // namespace

int main(int argc, char** argv) {
    const bool nastaveno = std::setlocale(LC_ALL, "") != nullptr;
    std::setlocale(LC_MESSAGES, "C");
    QLocale::setDefault(QLocale::c());
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new LocaleProstredi(nastaveno));
    return RUN_ALL_TESTS();
}
