// The tour's file: a line per call and per file read, in text, with the texts' bytes whole.
//
//     tour CLICKS
//     calls N TEXT-BYTES
//     KIND RGB A B C D               (N lines)
//     the TEXT-BYTES bytes, then a newline
//     reads M
//     BEFORE FLAGS LIMIT NAME        (M lines; the name is the rest of the line)
#include "recording.h"

#include <fstream>
#include <stdexcept>

namespace bench {

long Recording::count(Call::Kind kind) const
{
    long n = 0;
    for (const Call& c : calls) n += c.kind == kind;
    return n;
}

void save(const Tour& t, const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    out << "tour " << t.clicks << '\n'
        << "calls " << t.drawing.calls.size() << ' ' << t.drawing.texts.size() << '\n';
    for (const Call& c : t.drawing.calls)
        out << int{c.kind} << ' ' << c.rgb << ' ' << c.a << ' ' << c.b << ' ' << c.c << ' ' << c.d
            << '\n';
    out << t.drawing.texts << '\n' << "reads " << t.reads.size() << '\n';
    for (const FileRead& r : t.reads)
        out << r.before << ' ' << r.flags << ' ' << r.limit << ' ' << r.name << '\n';
    out.close();
    if (!out) throw std::runtime_error("cannot write the tour to " + path);
}

Tour load(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    auto refuse = [&] { throw std::runtime_error(path + " holds no whole tour"); };
    auto expect = [&](const char* word) {
        std::string w;
        if (!(in >> w) || w != word) refuse();
    };
    Tour t;
    std::size_t calls = 0, textBytes = 0, reads = 0;
    expect("tour");
    in >> t.clicks;
    expect("calls");
    in >> calls >> textBytes;
    for (std::size_t i = 0; i < calls && in; ++i) {
        int kind = 0;
        Call c{};
        in >> kind >> c.rgb >> c.a >> c.b >> c.c >> c.d;
        if (kind < Call::Colour || kind > Call::Present) refuse();
        c.kind = static_cast<Call::Kind>(kind);
        t.drawing.calls.push_back(c);
    }
    in.get(); // the newline after the last call
    t.drawing.texts.resize(textBytes);
    in.read(t.drawing.texts.data(), static_cast<std::streamsize>(textBytes));
    expect("reads");
    in >> reads;
    for (std::size_t i = 0; i < reads && in; ++i) {
        FileRead r{};
        in >> r.before >> r.flags >> r.limit;
        in.get(); // the space before the name
        std::getline(in, r.name);
        t.reads.push_back(r);
    }
    if (!in) refuse();
    return t;
}

} // namespace bench
