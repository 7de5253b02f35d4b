# vorn_embed_files(<target> NAMESPACE <ns> FILES <file>...)
# Turns each file into a byte array compiled into <target>, and adds a lookup by file name:
#   const char* <ns>::find (const char* fileName, int& size);   // nullptr when absent
# The generated source is rebuilt whenever one of the files changes.
function(vorn_embed_files target)
    cmake_parse_arguments(ARG "" "NAMESPACE" "FILES" ${ARGN})
    set(out_dir "${CMAKE_CURRENT_BINARY_DIR}/embedded")
    set(out_cpp "${out_dir}/${ARG_NAMESPACE}.cpp")
    set(script "${CMAKE_CURRENT_BINARY_DIR}/embedded/${ARG_NAMESPACE}.cmake")
    file(MAKE_DIRECTORY "${out_dir}")
    file(WRITE "${script}" "
set(files \"${ARG_FILES}\")
set(body \"// Generated from the project's resource files; do not edit.\\n#include <cstring>\\nnamespace ${ARG_NAMESPACE}\\n{\\nnamespace\\n{\\n\")
set(table \"\")
set(index 0)
foreach(path IN LISTS files)
    file(READ \"\${path}\" hex HEX)
    string(LENGTH \"\${hex}\" hex_length)
    math(EXPR size \"\${hex_length} / 2\")
    string(REGEX REPLACE \"([0-9a-f][0-9a-f])\" \"0x\\\\1,\" bytes \"\${hex}\")
    get_filename_component(name \"\${path}\" NAME)
    string(APPEND body \"const unsigned char data\${index}[] = { \${bytes} 0 };\\n\")
    string(APPEND table \"    { \\\"\${name}\\\", reinterpret_cast<const char*> (data\${index}), \${size} },\\n\")
    math(EXPR index \"\${index} + 1\")
endforeach()
string(APPEND body \"struct Entry { const char* name; const char* data; int size; };\\nconst Entry entries[] = {\\n\${table}    { nullptr, nullptr, 0 }\\n};\\n}\\n\\n\")
string(APPEND body \"const char* find (const char* fileName, int& size)\\n{\\n    for (auto* entry = entries; entry->name != nullptr; ++entry)\\n        if (std::strcmp (entry->name, fileName) == 0)\\n        {\\n            size = entry->size;\\n            return entry->data;\\n        }\\n    size = 0;\\n    return nullptr;\\n}\\n\\nint count()\\n{\\n    return \${index};\\n}\\n\\nconst char* nameAt (int index)\\n{\\n    return index >= 0 && index < \${index} ? entries[index].name : nullptr;\\n}\\n}\\n\")
file(WRITE \"${out_cpp}.tmp\" \"\${body}\")
file(COPY_FILE \"${out_cpp}.tmp\" \"${out_cpp}\" ONLY_IF_DIFFERENT)
")
    add_custom_command(OUTPUT "${out_cpp}"
        COMMAND "${CMAKE_COMMAND}" -P "${script}"
        DEPENDS ${ARG_FILES} "${script}"
        COMMENT "Embedding ${ARG_NAMESPACE}")
    target_sources(${target} PRIVATE "${out_cpp}")
endfunction()
