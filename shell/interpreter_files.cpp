// Files and directories: CD, MD, RD, DIR, TYPE, COPY, DEL, REN, VOL and the
// drive change. Every one goes through DOS as a program's calls would, with
// DOS's wildcards.
#include <cctype>

#include "shell/command_line.h"
#include "shell/dir_listing.h"
#include "shell/file_names.h"
#include "shell/interpreter.h"

namespace vt {

namespace {

// The attribute passed to a file search so that directories match along with ordinary files; DIR
// lists them, and COPY uses it to tell whether its target is a directory.
constexpr uint16_t kAttrDirectory = 0x10;

// The words of a command that are not switches.
std::vector<std::string> parameters(const std::string& rest) {
    std::vector<std::string> out;
    // Any word starting with '/' is dropped whatever follows it, so /W and /P alike vanish here;
    // hasSwitch reads them separately.
    for (auto& word : splitWords(rest))
        if (word[0] != '/') out.push_back(word);
    return out;
}

bool hasSwitch(const std::string& rest, char letter) {
    // Only a word of exactly two characters matches, upper-cased before comparing, so `letter`
    // must be given in upper case; /w counts as W, but /WX does not.
    for (auto& word : splitWords(rest))
        if (word.size() == 2 && word[0] == '/' && std::toupper(static_cast<unsigned char>(word[1])) == letter)
            return true;
    return false;
}

}  // namespace

int Interpreter::cmdCd(const std::string& rest) {
    // Only the first word counts; any further words are ignored.
    std::string arg = splitWords(rest).empty() ? "" : splitWords(rest)[0];
    // No argument, or a bare drive such as "D:", shows that drive's directory instead of changing
    // it; "d:" gives drive index 3 ('D' minus 'A').
    if (arg.empty() || (arg.size() == 2 && arg[1] == ':')) {
        int drive = arg.empty() ? calls_.currentDrive() : std::toupper(static_cast<unsigned char>(arg[0])) - 'A';
        auto dir = calls_.cwd(drive);
        if (!dir) {
            complain("Invalid drive specification");
            return kFailed;
        }
        say(*dir);
        return 0;
    }
    if (!calls_.chdir(arg)) {
        complain("Invalid directory");
        return kFailed;
    }
    return 0;
}

int Interpreter::cmdMd(const std::string& rest) {
    return directoryCommand(rest, &DosCalls::makeDirectory, "Unable to create directory");
}

int Interpreter::cmdRd(const std::string& rest) {
    return directoryCommand(rest, &DosCalls::removeDirectory, "Invalid path, not directory,\r\nor directory not empty");
}

int Interpreter::directoryCommand(const std::string& rest, bool (DosCalls::*call)(const std::string&),
                                  const std::string& failure) {
    auto args = parameters(rest);
    if (args.empty()) {
        complain("Required parameter missing");
        return kFailed;
    }
    // The DosCalls member is called through the pointer on the first non-switch word only, so MD
    // and RD differ just in the call and the message.
    if (!(calls_.*call)(args[0])) {
        complain(failure);
        return kFailed;
    }
    return 0;
}

int Interpreter::cmdDrive(char letter) {
    // The letter becomes a drive index ('c' gives 2); a non-letter gives a value outside 0..25,
    // passed on as it is.
    if (!calls_.setDrive(std::toupper(static_cast<unsigned char>(letter)) - 'A')) {
        complain("Invalid drive specification");
        return kFailed;
    }
    return 0;
}

int Interpreter::cmdDir(const std::string& rest) {
    DirListing listing;
    listing.wide = hasSwitch(rest, 'W');
    auto args = parameters(rest);
    std::string arg = args.empty() ? "" : args[0];
    std::string pattern = filesPattern(arg);
    // When filesPattern left the argument unchanged and it has no wildcard: . or .. gets \*.* so
    // its contents are listed, and a last part without an extension gets .* so that DIR FOO also
    // matches FOO.COM and FOO.EXE.
    if (pattern == arg && !hasWildcard(arg)) {
        size_t sep = arg.find_last_of(":\\");
        std::string last = sep == std::string::npos ? arg : arg.substr(sep + 1);
        if (last == "." || last == "..") pattern = arg + "\\*.*";
        else if (last.find('.') == std::string::npos) pattern = arg + ".*";
    }
    listing.directory = absolutePath(directoryPart(pattern));
    // The header names the directory without a trailing backslash, except a root such as "C:\"
    // (three characters), which keeps it.
    if (listing.directory.size() > 3 && listing.directory.back() == '\\') listing.directory.pop_back();
    listing.drive = listing.directory[0];
    listing.entries = calls_.find(pattern, kAttrDirectory);
    // Free space is asked for the drive being listed, not the current drive.
    listing.bytesFree = calls_.freeBytes(listing.drive - 'A');
    auto lines = formatDirListing(listing);
    if (listing.entries.empty()) {
        // Only the first three lines are shown before the error, so formatDirListing must return
        // at least three lines even when nothing was found.
        for (size_t i = 0; i < 3; ++i) say(lines[i]);
        complain("File not found");
        return kFailed;
    }
    for (auto& l : lines) {
        // Ctrl-C cuts the listing short, yet DIR still returns 0.
        if (interrupted_) break;
        say(l);
    }
    return 0;
}

int Interpreter::cmdType(const std::string& rest) {
    auto words = splitWords(rest);
    if (words.empty()) {
        complain("Required parameter missing");
        return kFailed;
    }
    auto text = calls_.readFile(words[0]);
    if (!text) {
        complain("File not found - " + words[0]);
        return kFailed;
    }
    // The text ends at the first Ctrl-Z; when there is none, find gives npos and substr keeps the
    // whole text.
    std::string shown = text->substr(0, text->find('\x1A'));
    // A piece at a time, so Ctrl-C (which DOS notices while it writes) ends
    // the listing rather than only the write it came in.
    constexpr size_t kPiece = 512;
    for (size_t at = 0; at < shown.size() && !interrupted_; at += kPiece) calls_.print(shown.substr(at, kPiece));
    return 0;
}

// COPY SOURCE [TARGET]: files (a wildcard, or a directory's files) into a
// directory, or one file to a new name; switches change nothing here. The
// bytes go through DOS as any program's would, so a real program copies
// like a native one.
int Interpreter::cmdCopy(const std::string& rest) {
    auto args = parameters(rest);
    if (args.empty() || args.size() > 2) {
        complain(args.empty() ? "Required parameter missing" : "Too many parameters");
        return kFailed;
    }
    // A wildcard is used as it stands; anything else goes through filesPattern, so a directory as
    // the source copies each file in it.
    std::string source = hasWildcard(args[0]) ? args[0] : filesPattern(args[0]);
    std::string sourceDir = directoryPart(source);
    std::vector<FoundFile> files = calls_.find(source, 0);
    if (files.empty()) {
        complain("File not found - " + args[0]);
        return kFailed;
    }
    std::string target = args.size() > 1 ? args[1] : "";
    // The target is a directory when it is empty (the current directory), ends in '\' or ':', or a
    // search for it finds exactly one entry and that entry is a directory.
    bool intoDirectory = target.empty() || target.back() == '\\' || target.back() == ':';
    if (!intoDirectory) {
        auto hit = calls_.find(target, kAttrDirectory);
        intoDirectory = hit.size() == 1 && hit[0].isDir();
    }
    if (!intoDirectory && files.size() > 1) {
        complain("Cannot copy several files into one file");
        return kFailed;
    }
    std::string targetDir = target;
    if (intoDirectory && !target.empty() && target.back() != '\\' && target.back() != ':') targetDir += "\\";
    size_t copied = 0;
    for (const FoundFile& f : files) {
        if (interrupted_) break;
        std::string from = sourceDir + f.name, to = intoDirectory ? targetDir + f.name : target;
        // Both paths are compared made absolute and upper-cased, so A.TXT onto .\a.txt is caught;
        // the loop stops there, and earlier files stay copied.
        if (upperAscii(absolutePath(from)) == upperAscii(absolutePath(to))) {
            complain("File cannot be copied onto itself");
            break;
        }
        if (std::string why = copyFile(from, to); !why.empty()) {
            complain(why);
            break;
        }
        ++copied;
    }
    say("        " + std::to_string(copied) + " file(s) copied");
    // Any early stop (Ctrl-C, a self-copy, a failed copy) leaves copied below files.size(), so the
    // outcome is failure even though the count is shown.
    return copied == files.size() ? 0 : kFailed;
}

std::string Interpreter::copyFile(const std::string& from, const std::string& to) {
    // 0x200 paragraphs of 16 bytes each, so each read asks for 8192 bytes.
    constexpr uint16_t kBufferParas = 0x200;  // 8K a pass
    auto in = calls_.openForReading(from);
    if (!in) return "File not found - " + from;
    auto buffer = calls_.allocate(kBufferParas);
    if (!buffer) {
        calls_.close(*in);
        return "Insufficient memory";
    }
    std::string why;
    if (auto out = calls_.create(to)) {
        FarPtr at(*buffer, 0);
        for (;;) {
            auto got = calls_.read(*in, at, kBufferParas * 16u);
            if (!got) {
                why = "Read error - " + from;
                break;
            }
            // A read that returns zero bytes is the end of the source.
            if (*got == 0) break;
            auto put = calls_.write(*out, at, *got);
            // A write shorter than the read is taken as a full disk.
            if (!put || *put < *got) {
                why = "Insufficient disk space";
                break;
            }
        }
        calls_.close(*out);
        // The output is closed first, then a partly written target is removed, so a failed copy
        // leaves no truncated file behind.
        if (!why.empty()) calls_.remove(to);
    } else {
        why = "File creation error - " + to;
    }
    // The buffer and the input are released on every path after the allocation succeeded; an
    // earlier failure closes the input itself.
    calls_.free(*buffer);
    calls_.close(*in);
    return why;
}

// DEL [/P] FILES: a pattern that names every file of a directory (*.*, or
// the directory itself) is confirmed first; /P asks for each file. Files
// DOS will not delete (read-only) stay, and are reported once.
int Interpreter::cmdDel(const std::string& rest) {
    auto args = parameters(rest);
    if (args.empty() || args.size() > 1) {
        complain(args.empty() ? "Required parameter missing" : "Too many parameters");
        return kFailed;
    }
    const bool eachOne = hasSwitch(rest, 'P');
    std::string pattern = filesPattern(args[0]);
    // With /P each file is asked about anyway, so the whole-directory question is skipped; a No
    // answer returns 0 before any search is made.
    if (!eachOne && namesEveryFile(pattern) &&
        !confirm("All files in directory will be deleted!\r\nAre you sure (Y/N)?"))
        return 0;
    std::vector<FoundFile> files = calls_.find(pattern, 0);
    if (files.empty()) {
        complain("File not found");
        return kFailed;
    }
    std::string dir = directoryPart(pattern);
    bool refused = false;
    for (const FoundFile& f : files) {
        // stopped() covers Ctrl-C, a Y to the end-batch question, and EXIT.
        if (stopped()) break;
        if (eachOne && !confirm(absolutePath(dir + f.name) + ",    Delete (Y/N)?")) continue;
        // A refused removal does not end the loop: the remaining files are still tried, and one
        // Access denied is reported at the end.
        if (!calls_.remove(dir + f.name)) refused = true;
    }
    if (refused) {
        complain("Access denied");
        return kFailed;
    }
    return 0;
}

// REN FILES NAME: each file matched gets the new name the pattern gives it
// (REN *.C *.BAK), in its own directory.
int Interpreter::cmdRen(const std::string& rest) {
    auto args = parameters(rest);
    if (args.size() != 2) {
        complain(args.size() < 2 ? "Required parameter missing" : "Too many parameters");
        return kFailed;
    }
    // The new name may carry no drive or directory, so a file is only ever renamed inside the
    // directory where it was found.
    if (!directoryPart(args[1]).empty()) {
        complain("Invalid parameter");
        return kFailed;
    }
    std::vector<FoundFile> files = calls_.find(args[0], 0);
    std::string dir = directoryPart(args[0]);
    // No match counts as a failure and gets the same message as a rename DOS refuses; one refusal
    // does not stop the later renames.
    bool failed = files.empty();
    for (const FoundFile& f : files)
        if (!calls_.rename(dir + f.name, dir + renamedName(f.name, args[1]))) failed = true;
    if (failed) {
        complain("Duplicate file name or file not found");
        return kFailed;
    }
    return 0;
}

int Interpreter::cmdVol(const std::string& rest) {
    auto args = parameters(rest);
    int drive = calls_.currentDrive();
    if (!args.empty()) {
        // Only the bare "X:" form is accepted as a drive.
        if (args[0].size() != 2 || args[0][1] != ':') {
            complain("Invalid drive specification");
            return kFailed;
        }
        drive = std::toupper(static_cast<unsigned char>(args[0][0])) - 'A';
    }
    // The range check catches a non-letter, and cwd then shows that DOS knows the drive; no label
    // is read, so every valid drive is reported as having none.
    if (drive < 0 || drive > 25 || !calls_.cwd(drive)) {
        complain("Invalid drive specification");
        return kFailed;
    }
    say("");
    say(std::string(" Volume in drive ") + char('A' + drive) + " has no label");
    return 0;
}

}  // namespace vt
