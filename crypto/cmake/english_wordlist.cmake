# The BIP-39 English word list comes from Debian's python3-mnemonic; it is compiled in from that
# file, never kept by hand. The digest pins the one official list.
find_file(VELMOR_BIP39_WORDLIST english.txt
  PATHS /usr/lib/python3/dist-packages/mnemonic/wordlist /usr/share/python3-mnemonic/wordlist
  NO_DEFAULT_PATH
  DOC "The BIP-39 English word list (2048 lines)")
if(NOT VELMOR_BIP39_WORDLIST)
  message(FATAL_ERROR "The BIP-39 English word list was not found. Install python3-mnemonic "
    "(scripts/install-deps) or pass -DVELMOR_BIP39_WORDLIST=/path/to/english.txt")
endif()

file(SHA256 "${VELMOR_BIP39_WORDLIST}" wordlist_digest)
if(NOT wordlist_digest STREQUAL "2f5eed53a4727b4bf8880d8f3f199efc90e58503646d9ff8eff3a2ed3b24dbda")
  message(FATAL_ERROR "${VELMOR_BIP39_WORDLIST} is not the BIP-39 English word list (digest ${wordlist_digest})")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${VELMOR_BIP39_WORDLIST}")

file(STRINGS "${VELMOR_BIP39_WORDLIST}" english_words)
list(TRANSFORM english_words PREPEND "    \"")
list(TRANSFORM english_words APPEND "\",")
list(JOIN english_words "\n" VELMOR_ENGLISH_WORDS)
set(VELMOR_ENGLISH_WORDLIST_SOURCE "${CMAKE_CURRENT_BINARY_DIR}/generated/english_wordlist.cc")
configure_file("${CMAKE_CURRENT_LIST_DIR}/english_wordlist.cc.in" "${VELMOR_ENGLISH_WORDLIST_SOURCE}" @ONLY)
