// Time-zone groups for the date-and-time section: zones that share a continent and an offset.

export interface TimeZoneGroup {
  label: string;
  /** IANA names, sorted. */
  cities: string[];
  region: string;
  /** "+05:30" */
  utc: string;
}

const GROUP_NAMES: Record<string, Record<number, string>> = {
  Europe: { 0: 'Western European Time', 60: 'Central European Time', 120: 'Eastern European Time', 180: 'Moscow Time' },
  Africa: { 0: 'Greenwich Mean Time', 60: 'West Africa Time', 120: 'Central Africa Time', 180: 'East Africa Time' },
  Asia: {
    60: 'Middle East Time',
    180: 'Arabia Standard Time',
    240: 'Gulf Standard Time',
    300: 'Pakistan Standard Time',
    360: 'Bangladesh Standard Time',
    420: 'Indochina Time',
    480: 'China Standard Time',
    540: 'Japan Standard Time',
  },
  America: {
    [-240]: 'Atlantic Standard Time',
    [-300]: 'Eastern Standard Time',
    [-360]: 'Central Standard Time',
    [-420]: 'Mountain Standard Time',
    [-480]: 'Pacific Standard Time',
  },
  Australia: { 600: 'Australian Eastern Time', 570: 'Australian Central Time', 540: 'Australian Western Time' },
  Pacific: { 720: 'New Zealand Time', 660: 'Norfolk Island Time' },
};

/** Offsets are read at one fixed moment so that daylight saving does not split groups. */
const REFERENCE_TIME = Date.UTC(2025, 0, 1, 0, 0, 0);

export function groupName(continent: string, offset: number): string {
  return GROUP_NAMES[continent]?.[offset] ?? `${continent} Standard Time`;
}

/** The zone's UTC offset in minutes from its long offset name ("GMT+05:30"); 0 when unreadable. */
export function zoneOffsetMinutes(zone: string, at = REFERENCE_TIME): number {
  try {
    const part = new Intl.DateTimeFormat('en-US', { timeZone: zone, timeZoneName: 'longOffset' })
      .formatToParts(at)
      .find((item) => item.type === 'timeZoneName')?.value;
    const match = part?.match(/^GMT([+-])(\d{1,2})(?::?(\d{2}))?$/);
    if (!match) return 0;
    const minutes = Number(match[2]) * 60 + Number(match[3] ?? 0);
    return match[1] === '-' ? -minutes : minutes;
  } catch {
    return 0;
  }
}

export function formatUtcOffset(offset: number): string {
  const sign = offset >= 0 ? '+' : '-';
  const absolute = Math.abs(offset);
  const pad = (value: number) => String(value).padStart(2, '0');
  return `${sign}${pad(Math.floor(absolute / 60))}:${pad(absolute % 60)}`;
}

/** The browser's zones; its own zone is added when the list leaves it out ("UTC" is not listed). */
export function supportedTimeZones(
  listed: readonly string[] | null = (Intl as typeof Intl & { supportedValuesOf?: (key: string) => string[] }).supportedValuesOf?.('timeZone') ?? null,
  own: string = Intl.DateTimeFormat().resolvedOptions().timeZone,
): string[] {
  const zones = [...(listed ?? [])];
  return zones.includes(own) ? zones : [...zones, own];
}

export function generateTimeZoneGroups(zones: readonly string[] = supportedTimeZones()): TimeZoneGroup[] {
  const groups = new Map<string, { continent: string; offset: number; cities: string[] }>();
  for (const zone of zones) {
    const continent = zone.split('/')[0];
    const offset = zoneOffsetMinutes(zone);
    const key = `${continent}|${offset}`;
    const group = groups.get(key);
    if (group) group.cities.push(zone);
    else groups.set(key, { continent, offset, cities: [zone] });
  }
  // Array sort is stable: equal offsets keep their order of first appearance.
  return [...groups.values()]
    .sort((a, b) => a.offset - b.offset)
    .map(({ continent, offset, cities }) => {
      const sorted = [...cities].sort();
      const name = groupName(continent, offset);
      const city = sorted[0].split('/').pop()!.replaceAll('_', ' ');
      const utc = formatUtcOffset(offset);
      return { label: `(GMT${utc}) ${name}/${city}`, cities: sorted, region: `(${name}/${city})`, utc };
    });
}

/** The group holding the zone, compared trimmed and without regard to case. */
export function findTimeZoneGroup(groups: readonly TimeZoneGroup[], zone: string): TimeZoneGroup | undefined {
  const wanted = zone.trim().toLowerCase();
  return groups.find((group) => group.cities.some((city) => city.trim().toLowerCase() === wanted));
}
