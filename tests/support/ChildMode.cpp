/*
 * Keeps a registry of named jobs filled by ChildMode constructors, builds the command that
 * relaunches this executable with a mode option, and at start maps that option back to its job.
 */
#include "support/ChildMode.h"

#include <cstring>
#include <iostream>
#include <map>
#include <string>

namespace
{
    constexpr const char* modeOption = "--child-mode=";

    std::map<std::string, std::function<int()>>& jobs()
    {
        // A function-local static, so registrations made from other static objects find the map
        // already built whatever their initialisation order.
        static std::map<std::string, std::function<int()>> registered;
        return registered;
    }
}

ChildMode::ChildMode (const char* name, std::function<int()> job)
{
    jassert (jobs().count (name) == 0);
    jobs()[name] = std::move (job);
}

juce::StringArray ChildMode::commandFor (const char* name)
{
    jassert (jobs().count (name) == 1);
    return { juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
             juce::String (modeOption) + name };
}

bool ChildMode::runIfAsked (int argc, char** argv, int& exitCode)
{
    if (argc != 2 || std::strncmp (argv[1], modeOption, std::strlen (modeOption)) != 0)
        return false;

    const auto name = argv[1] + std::strlen (modeOption);
    const auto job = jobs().find (name);

    if (job == jobs().end())
    {
        std::cerr << "no child mode named \"" << name << "\" in this test program" << std::endl;
        // An unknown name still counts as a child mode, so no tests run and the process exits with
        // 2.
        exitCode = 2;
        return true;
    }

    exitCode = job->second();
    return true;
}
