// vtpc's front ends as a table: what each needs of the host and of the
// command line, and how it runs a booted session. vtpc's main names none of
// them; a new front end is a row here beside its folder under
// platform/frontends (and its option in vtpc_options).
#pragma once

#include <optional>
#include <span>
#include <string>

#include "platform/frontends/live/live_run.h"
#include "platform/machine/clock.h"
#include "platform/pc/session.h"
#include "shell/script_parser.h"
#include "shell/vtpc_options.h"

namespace vt {

// What a front end is handed to run: the booted session, the command line,
// the script when one was given, and how a person's run goes (the first
// command, a recording).
struct FrontEndRun {
    Session& session;
    const VtpcOptions& options;
    const ParsedScript& script;
    LiveOptions live;
};

struct FrontEndKind {
    VtpcOptions::FrontEnd id;
    // Shows the session to a person, who gives the input: the run may be
    // recorded, starts the demonstration, follows the wall clock unless
    // --fast says otherwise and has no time limit. Otherwise the run is
    // driven by its commands or script, in fast mode unless --realtime says
    // otherwise, to the --limit of virtual time, its program output on
    // standard output.
    bool forAPerson = false;
    // Chosen when no front end is given, the first in the table whose test
    // holds, among those for a person unless commands or a script are
    // given. Null: only when given.
    bool (*chosenByItself)() = nullptr;
    // When given: "" when the host has what it needs, or why not.
    std::string (*needs)() = nullptr;
    // What of the rest of the command line it cannot take: "" or why.
    std::string (*refuses)(const VtpcOptions&) = nullptr;
    // Whether a realtime run plays on the host's sound device (a front end
    // that carries the sound elsewhere does not).
    bool hostSound = true;
    // Runs the booted session to its end: the exit code, or nullopt with
    // why it could not start in `error` (a usage error).
    std::optional<int> (*run)(FrontEndRun& run, std::string& error) = nullptr;
};

// Every front end, in the order they are chosen by themselves.
std::span<const FrontEndKind> frontEndKinds();

// The front end a command line asks for (chosen by the table when it names
// none), or nullptr with why it cannot be had in `error`.
const FrontEndKind* chooseFrontEnd(const VtpcOptions& options, std::string& error);

}  // namespace vt
