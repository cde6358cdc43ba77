#pragma once
// The tool's JSON output read with a real parser: one object per line, and
// a line that is not a whole JSON object fails the test.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

inline std::vector<nlohmann::json> JsonLines(const std::string& AText) {
    std::vector<nlohmann::json> objects;
    std::istringstream in(AText);
    for (std::string line; std::getline(in, line);) {
        nlohmann::json object = nlohmann::json::parse(line, nullptr, false);
        EXPECT_TRUE(object.is_object()) << line;
        objects.push_back(std::move(object));
    }
    return objects;
}
