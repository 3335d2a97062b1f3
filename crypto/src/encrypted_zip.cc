/*
 * Builds and reads password-protected ZIP archives in memory with libzip, with every added entry
 * deflated and AES-256 encrypted. Creation writes the HTML body as email.html, adds each
 * attachment whose disposition is "attachment" under its file name, closes the archive into an
 * in-memory source and reads that source's bytes back. Reading opens the given bytes,
 * authenticates and extracts each entry in order, and stops at the first failure without returning
 * a partial list. The deleter types give libzip handles owners, so every early return releases
 * them.
 */
#include "velmor/crypto/encrypted_zip.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <set>

#include "velmor/crypto/encoding.h"

namespace velmor::crypto {
namespace {

constexpr std::string_view kBodyName = "email.html";

struct ArchiveDiscard {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveDiscard>;

struct SourceFree {
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using Source = std::unique_ptr<zip_source_t, SourceFree>;

struct FileClose {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using File = std::unique_ptr<zip_file_t, FileClose>;

// An archive on an in-memory source that outlives it, so that its bytes can be read after
// zip_close. On success the source holds one reference for the caller and one for the archive.
struct WritableArchive {
  Source source;
  Archive archive;
};

Result<WritableArchive> open_writable() {
  zip_error_t error;
  zip_error_init(&error);
  // An empty growable buffer; zip_close writes the finished archive into it.
  Source source(zip_source_buffer_create(nullptr, 0, 0, &error));
  if (!source) return Error{"cannot create an in-memory archive"};
  // A second reference keeps the source alive through zip_close, which drops the archive's
  // reference; the Source member holds the other one.
  zip_source_keep(source.get());
  Archive archive(zip_open_from_source(source.get(), ZIP_TRUNCATE, &error));
  if (!archive) {
    zip_source_free(source.get());  // the reference meant for the archive
    return Error{"cannot create an in-memory archive"};
  }
  return WritableArchive{std::move(source), std::move(archive)};
}

std::optional<Error> add_entry(zip_t* archive, std::string_view name, std::span<const std::uint8_t> content,
                               const std::string& password) {
  // The source borrows content without copying (last argument 0), so the html and attachment bytes
  // must stay alive until zip_close in create_encrypted_zip.
  zip_source_t* data = zip_source_buffer(archive, content.data(), content.size(), 0);
  if (data == nullptr) return Error{"cannot add an archive entry"};
  const zip_int64_t index = zip_file_add(archive, std::string(name).c_str(), data, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    // When the add fails, libzip has not taken the source, so it is freed here; after a successful
    // add the archive owns it.
    zip_source_free(data);
    return Error{"cannot add an archive entry"};
  }
  const auto entry = static_cast<zip_uint64_t>(index);
  // A failure here leaves the entry in the archive; the caller's early return lets Archive discard
  // the whole unwritten archive.
  if (zip_set_file_compression(archive, entry, ZIP_CM_DEFLATE, 0) != 0 ||
      zip_file_set_encryption(archive, entry, ZIP_EM_AES_256, password.c_str()) != 0) {
    return Error{"cannot set an archive entry's compression or encryption"};
  }
  return std::nullopt;
}

Result<Bytes> read_source(zip_source_t* source) {
  zip_stat_t stat;
  // The size must be known to allocate the buffer before the source is opened for reading.
  if (zip_source_stat(source, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) || zip_source_open(source) != 0) {
    return Error{"cannot read the archive back"};
  }
  Bytes bytes(stat.size);
  const zip_int64_t read = zip_source_read(source, bytes.data(), bytes.size());
  zip_source_close(source);
  if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) return Error{"cannot read the archive back"};
  return bytes;
}

// An entry's data: `size` bytes, or everything up to its end, which makes libzip check the
// authentication code (and the CRC, when it has one).
Result<Bytes> read_entry(zip_t* archive, zip_uint64_t index, zip_flags_t flags, const std::string& password,
                         std::optional<zip_uint64_t> size) {
  File file(zip_fopen_index_encrypted(archive, index, flags, password.c_str()));
  if (!file) {
    const bool wrong_password = zip_error_code_zip(zip_get_error(archive)) == ZIP_ER_WRONGPASSWD;
    return Error{wrong_password ? "wrong archive password" : "cannot open an archive entry"};
  }
  Bytes data;
  std::array<std::uint8_t, 16384> chunk;
  // With a size, the loop stops after exactly that many bytes; without one, it reads until
  // zip_fread returns 0 at the entry's end.
  while (!size || data.size() < *size) {
    const zip_uint64_t wanted = size ? std::min<zip_uint64_t>(chunk.size(), *size - data.size()) : chunk.size();
    const zip_int64_t read = zip_fread(file.get(), chunk.data(), wanted);
    if (read < 0) return Error{"damaged archive entry: wrong password or corrupt data"};
    if (read == 0) break;
    data.insert(data.end(), chunk.begin(), chunk.begin() + read);
  }
  secure_wipe(chunk.data(), chunk.size());
  // A sized read that ends early means the entry holds less data than its directory entry states.
  if (size && data.size() != *size) return Error{"damaged archive entry: it is shorter than its size"};
  return data;
}

}  // namespace

Result<Bytes> create_encrypted_zip(std::string_view html, std::span<const Attachment> attachments,
                                   std::string_view password) {
  if (password.empty()) return Error{"an archive password cannot be empty"};
  // A std::string copy gives libzip the NUL-terminated password it needs, and it stays alive until
  // zip_close.
  const std::string password_text(password);
  Result<WritableArchive> writable = open_writable();
  if (!writable) return Error{writable.error()};
  zip_t* archive = writable->archive.get();

  // The body's name is taken first, so an attachment named email.html is rejected as a duplicate.
  // The views point at filenames inside attachments, which outlive the set.
  std::set<std::string_view> names = {kBodyName};
  if (auto error =
          add_entry(archive, kBodyName, std::span(reinterpret_cast<const std::uint8_t*>(html.data()), html.size()),
                    password_text)) {
    return *error;
  }
  for (const Attachment& attachment : attachments) {
    // Other dispositions, such as inline parts, are left out of the archive.
    if (attachment.content_disposition != "attachment") continue;
    if (!names.insert(attachment.filename).second) return Error{"two archive entries would have the same name"};
    if (auto error = add_entry(archive, attachment.filename, attachment.content, password_text)) return *error;
  }

  // Compression and encryption happen here, reading every borrowed buffer; on failure the Archive
  // owner still discards the archive.
  if (zip_close(archive) != 0) return Error{"cannot write the archive"};
  // The archive is released without being discarded, because zip_close already freed it; the
  // source stays readable through the kept reference.
  writable->archive.release();  // zip_close freed it
  return read_source(writable->source.get());
}

Result<std::string> create_and_get_encrypted_zip_base64(std::string_view html, std::span<const Attachment> attachments,
                                                        std::string_view password) {
  const Result<Bytes> archive = create_encrypted_zip(html, attachments, password);
  if (!archive) return Error{archive.error()};
  return to_base64(*archive);
}

Result<std::vector<ZipEntry>> read_encrypted_zip(std::span<const std::uint8_t> bytes, std::string_view password) {
  zip_error_t error;
  zip_error_init(&error);
  Source source(zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error));
  if (!source) return Error{"cannot read the archive"};
  // ZIP_CHECKCONS makes libzip check the archive's consistency on open, so a damaged archive fails
  // here.
  Archive archive(zip_open_from_source(source.get(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
  if (!archive) return Error{"not a ZIP archive"};
  // The archive takes the source only after a successful open; on failure the Source owner frees
  // it. The caller's bytes are borrowed and outlive the archive within this call.
  source.release();  // the archive owns it now

  const std::string password_text(password);
  std::vector<ZipEntry> entries;
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(count); ++index) {
    zip_stat_t stat;
    const zip_uint64_t needed = ZIP_STAT_NAME | ZIP_STAT_SIZE | ZIP_STAT_COMP_METHOD;
    if (zip_stat_index(archive.get(), index, 0, &stat) != 0 || (stat.valid & needed) != needed) {
      return Error{"damaged archive entry"};
    }
    // libzip 1.7.3 checks the CRC of AE-2 entries of 20 bytes or more, which carry none, so a
    // deflated entry is first read to its end still compressed, past the CRC check but through
    // the authentication code, and then inflated.
    const bool deflated = stat.comp_method != ZIP_CM_STORE;
    if (deflated) {
      // Read to the end only to authenticate the entry; the compressed bytes are then dropped.
      Result<Bytes> authenticated = read_entry(archive.get(), index, ZIP_FL_COMPRESSED, password_text, std::nullopt);
      if (!authenticated) return Error{authenticated.error()};
    }
    Result<Bytes> content =
        read_entry(archive.get(), index, 0, password_text, deflated ? std::optional(stat.size) : std::nullopt);
    if (!content) return Error{content.error()};
    entries.push_back({stat.name, std::move(*content)});
  }
  return entries;
}

}  // namespace velmor::crypto
