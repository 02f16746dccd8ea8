# Writes the page's service worker (sw.js in TREE) from TEMPLATE: the files named in FILES
# (comma-separated, relative to TREE), each with its SHA-256, and the build's version, the
# first 16 hex digits of the SHA-256 of those lines. Run by the web build after every link.
string(REPLACE "," ";" _files "${FILES}")
set(_list "")
set(_all "")
foreach(_file IN LISTS _files)
  file(SHA256 "${TREE}/${_file}" _hash)
  string(APPEND _list "  ['${_file}', '${_hash}'],\n")
  string(APPEND _all "${_file} ${_hash}\n")
endforeach()
string(SHA256 _version "${_all}")
string(SUBSTRING "${_version}" 0 16 STARWRAP_VERSION)
set(STARWRAP_FILES "${_list}")
configure_file("${TEMPLATE}" "${TREE}/sw.js" @ONLY)
