export type FileType =
  | 'video'
  | 'pdf'
  | 'image'
  | 'sound'
  | 'archive'
  | 'excel'
  | 'ppt'
  | 'word'
  | 'code'
  | 'txt'
  | 'exe'
  | 'dmg'
  | 'undefined';

const COLOURS: Record<FileType, string> = {
  video: '#8e44ef',
  pdf: '#e5484d',
  image: '#12a594',
  sound: '#f76b15',
  archive: '#8d6e63',
  excel: '#30a46c',
  ppt: '#e54d2e',
  word: '#3e63dd',
  code: '#5b6170',
  txt: '#6e7786',
  exe: '#1c2024',
  dmg: '#1c2024',
  undefined: '#9aa0ad',
};

const LABELS: Record<FileType, string> = {
  video: 'VID',
  pdf: 'PDF',
  image: 'IMG',
  sound: 'SND',
  archive: 'ZIP',
  excel: 'XLS',
  ppt: 'PPT',
  word: 'DOC',
  code: '</>',
  txt: 'TXT',
  exe: 'EXE',
  dmg: 'DMG',
  undefined: 'FILE',
};

/** A file-type picture: the full icon (a sheet with a folded corner) or the small badge. */
export function FileTypeIcon({ type, small = false }: { type: FileType; small?: boolean }) {
  const colour = COLOURS[type];
  if (small) {
    return (
      <svg className="file-type-icon" width="16" height="16" viewBox="0 0 16 16" aria-hidden="true" data-file-type={type}>
        <rect width="16" height="16" rx="4" fill={colour} />
        <text x="8" y="10.5" textAnchor="middle" fontSize="5.5" fontWeight="700" fill="#fff">
          {LABELS[type]}
        </text>
      </svg>
    );
  }
  return (
    <svg className="file-type-icon" width="28" height="34" viewBox="0 0 28 34" aria-hidden="true" data-file-type={type}>
      <path d="M3 0h15l10 10v21a3 3 0 0 1-3 3H3a3 3 0 0 1-3-3V3a3 3 0 0 1 3-3z" fill={colour} />
      <path d="M18 0v7a3 3 0 0 0 3 3h7z" fill="#fff" opacity="0.45" />
      <text x="14" y="25" textAnchor="middle" fontSize="7" fontWeight="700" fill="#fff">
        {LABELS[type]}
      </text>
    </svg>
  );
}
