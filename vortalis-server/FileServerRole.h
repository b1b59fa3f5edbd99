#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "HttpServer.h"

namespace vortalis::server {

// The HTTP file server of the game's data files and assets: GET and HEAD of a path answer the
// file at that path under the first of its folders that holds it (the content folder with
// "descriptions.json" and "strings/", then the build's baked assets and asset lists, when set).
// The query is not read: the client's "?v=<revision>" only keeps caches apart.
//
// The compressed data files the remote environments' clients ask for ("descriptions.json.gz")
// are answered, when no such file is kept, with the plain file beside it compressed as the
// client reads them: raw DEFLATE, no gzip header, no Content-Encoding.
//
// Nothing outside the folders is ever served. A path with "." or ".." as a segment (also
// percent-encoded), an empty segment, a backslash, a NUL or a bad escape is refused with 400;
// a file reached through a link that leads out of its folder is answered as missing (404), like
// a folder or anything that is not a regular file. Other methods get 405.
class FileServerRole {
public:
    explicit FileServerRole(std::vector<std::filesystem::path> folders);

    HttpResponse answer(const HttpRequest& request);

    // The path's segments, percent-decoded and joined with "/" without the leading one; nothing
    // when the path is unsafe or malformed.
    static std::optional<std::string> relativePath(std::string_view path);
    static std::string contentTypeOf(std::string_view fileName);

private:
    // The file under one of the folders, resolved through every link and still inside it.
    std::optional<std::filesystem::path> find(const std::string& relative) const;
    std::optional<std::string> compressed(const std::filesystem::path& plain);

    std::vector<std::filesystem::path> _folders;  // canonical
    struct Compressed {
        std::filesystem::file_time_type modified;
        std::uintmax_t size = 0;
        std::string bytes;
    };
    std::map<std::filesystem::path, Compressed> _compressed;
};

}  // namespace vortalis::server
