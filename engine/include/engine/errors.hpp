// Errors the engine raises. A missing object ends the tap or routine that met it; a stage
// error names the file, the object and the field of a stage file that cannot be loaded.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class missing_object : public std::runtime_error {
public:
    explicit missing_object(const std::string& what) : std::runtime_error("missing object: " + what) {}
};

class stage_error : public std::runtime_error {
public:
    stage_error(const std::string& file, const std::string& object, const std::string& field,
                const std::string& problem)
        : std::runtime_error(file + ": object \"" + object + "\": field \"" + field + "\": " + problem) {}
};

}  // namespace engine
