/*
 * Checks where the configuration and data directories lie for given values of HOME and the XDG
 * variables, and that an override outranks the environment. The environment belongs to the whole
 * process, so the tests change it through a scoped object that puts the old value back when the
 * test ends. The remaining tests cover the closing slash that callers rely on when they append a
 * file name, and the directory of the running program.
 */
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sys/stat.h>

using namespace orvita;

namespace {

// Sets (or with nothing, removes) an environment variable and restores it.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied before set() runs, because setenv may invalidate the pointer
        // getenv returned. A null result leaves previous_ empty, so the destructor removes the
        // variable instead of setting it to "".
        if (const char* old = std::getenv(name))
            previous_ = old;
        set(value);
    }
    ~ScopedEnvironment() { set(previous_); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    void set(const std::optional<std::string>& value) {
        // An empty string still sets the variable; only nullopt removes it. The cases "Empty" and
        // "Unset" depend on this difference.
        if (value)
            ::setenv(name_, value->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    // Just the pointer is kept, so the name must outlive the object; the tests pass literals.
    const char* name_;
    std::optional<std::string> previous_;
};

struct XdgCase {
    const char* name;
    std::optional<std::string> xdgValue;
    std::string expectedConfig;
    std::string expectedData;
};

class XdgDirectories : public ::testing::TestWithParam<XdgCase> {};

TEST_P(XdgDirectories, FollowTheEnvironment) {
    const XdgCase& c = GetParam();
    // A fixed HOME makes the expected fallback paths independent of the account that runs the
    // tests.
    ScopedEnvironment home("HOME", "/home/anna");
    ScopedEnvironment config("XDG_CONFIG_HOME", c.xdgValue);
    ScopedEnvironment data("XDG_DATA_HOME", c.xdgValue);
    EXPECT_EQ(ConfigDirectory(), c.expectedConfig);
    EXPECT_EQ(DefaultDataDirectory(), c.expectedData);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, XdgDirectories,
    ::testing::Values(XdgCase{"Unset", std::nullopt, "/home/anna/.config/orvita/", "/home/anna/.local/share/orvita/"},
                      XdgCase{"Empty", "", "/home/anna/.config/orvita/", "/home/anna/.local/share/orvita/"},
                      XdgCase{"RelativeIgnored", "conf", "/home/anna/.config/orvita/",
                              "/home/anna/.local/share/orvita/"},
                      XdgCase{"Absolute", "/srv/x", "/srv/x/orvita/", "/srv/x/orvita/"},
                      XdgCase{"AbsoluteWithSlash", "/srv/x/", "/srv/x/orvita/", "/srv/x/orvita/"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Paths, OverrideRedirectsTheConfigDirectoryAndRestores) {
    ScopedEnvironment config("XDG_CONFIG_HOME", "/srv/x");
    {
        ScopedConfigDirectory outer("/tmp/outer");
        EXPECT_EQ(ConfigDirectory(), "/tmp/outer/");
        {
            // Leaving the inner scope must bring back the outer override, not clear it.
            ScopedConfigDirectory inner("/tmp/inner/");
            EXPECT_EQ(ConfigDirectory(), "/tmp/inner/");
        }
        EXPECT_EQ(ConfigDirectory(), "/tmp/outer/");
    }
    EXPECT_EQ(ConfigDirectory(), "/srv/x/orvita/");
    SetConfigDirectoryOverride("/tmp/set");
    EXPECT_EQ(ConfigDirectory(), "/tmp/set/");
    // An empty override means none, so the environment decides again.
    SetConfigDirectoryOverride("");
    EXPECT_EQ(ConfigDirectory(), "/srv/x/orvita/");
}

TEST(Paths, ClosingSlash) {
    // The empty path stays empty, since adding a slash would turn it into the root directory.
    EXPECT_EQ(WithClosingSlash(""), "");
    EXPECT_EQ(WithClosingSlash("/"), "/");
    EXPECT_EQ(WithClosingSlash("/daten"), "/daten/");
    EXPECT_EQ(WithClosingSlash("/daten/"), "/daten/");
}

TEST(Paths, ProgramDirectoryHoldsThisTest) {
    const std::string dir = ProgramDirectory();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.front(), '/');
    EXPECT_EQ(dir.back(), '/');
    struct stat st {};
    // This holds only while the test binary is called test_platform; renaming the build target
    // needs a change here.
    EXPECT_EQ(::stat((dir + "test_platform").c_str(), &st), 0) << dir;
}

} // namespace
