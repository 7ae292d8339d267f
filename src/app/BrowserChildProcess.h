#pragma once

/** The embedded browser runs in a child process made by starting this
    program again with a marker argument. When this process is such a child,
    runs the browser until it ends and returns true with its exit code; else
    returns false at once.

    The child ends normally on SIGTERM: the framework reaps it by waiting
    until it has exited, which a child killed by the signal never does. */
bool runAsBrowserChildIfAsked (int argc, char* argv[], int& exitCode);

/** For a program without an application object (the tests), where the
    framework forks the browser's child without starting the program again:
    makes every child forked from now on end normally on SIGTERM as well. A
    child that starts another program gets the default handling back. */
void makeForkedBrowserChildrenEndNormally();
