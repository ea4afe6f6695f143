// Tests that write files: whole-file reads, line splitting, and a fixture that
// runs each test in a fresh working directory with a tests/ folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/log.h"
#include "support/fixture.h"

inline std::string slurp(const std::filesystem::path& p)
{
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

inline std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> out;
    std::stringstream ss(text);
    for (std::string l; std::getline(ss, l);) out.push_back(l);
    return out;
}

// The start-up tables are built and the test runs in its own directory, which
// is removed afterwards.
class ScratchDirTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        build_tables();
        char tmpl[] = "/tmp/zorq_test_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        std::filesystem::create_directory(dir_ / "tests");
        std::filesystem::current_path(dir_);
    }
    void TearDown() override
    {
        if (logfile.is_open()) logfile.close();
        std::filesystem::current_path("/");
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
};
