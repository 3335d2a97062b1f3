import { useState, type ReactNode } from 'react';
import { sortMailboxes } from '../../core/mailboxes';
import { useAppSelector } from '../../core/store/store';
import { Sheet } from '../../kit/Sheet';
import { MASK_COLOURS, MaskIcon } from '../../settings/SidebarAliases';
import { CheckIcon, ClipIcon, LockIcon, MailboxIcon, MailIcon, ReadIcon, StarIcon } from '../icons';
import { SEARCH_EMAIL_OPTIONS, type SearchEmailOption, type SearchFilterValues } from './mobileSearchFilters';
import './searchMobile.css';

/** The folder sheet is not offered to accounts with more mailboxes than this. */
const FOLDERS_SHEET_LIMIT = 7;

export const SEARCH_EMAIL_ICONS: Record<SearchEmailOption, (props: { size?: number }) => ReactNode> = {
  all: MailIcon,
  unread: ReadIcon,
  attachment: ClipIcon,
  star: StarIcon,
  encrypted: LockIcon,
};

type SheetName = 'folders' | 'emails' | 'aliases';

function Choice({ isChosen, onChoose, children }: { isChosen: boolean; onChoose: () => void; children: ReactNode }) {
  return (
    <li>
      <button type="button" className="sheet-item search-choice" aria-pressed={isChosen} onClick={onChoose}>
        {children}
        {isChosen ? <CheckIcon size={18} className="search-choice-check" /> : null}
      </button>
    </li>
  );
}

/** The filter bar of a search on phones: folder, kind of email and alias, each chosen in a sheet. */
export function SearchFilters({ filters, onChange }: { filters: SearchFilterValues; onChange: (filters: SearchFilterValues) => void }) {
  const [sheet, setSheet] = useState<SheetName | null>(null);
  const mailboxes = useAppSelector((state) => state.mailbox.data);
  const addresses = useAppSelector((state) => state.alias.data);
  const mainAddress = useAppSelector((state) => state.user.data?.address);
  const aliases = addresses.filter((address) => address.address !== mainAddress);
  const emailOption = SEARCH_EMAIL_OPTIONS.find((option) => option.label === filters.emails);
  const EmailIcon = SEARCH_EMAIL_ICONS[filters.emails];

  const choose = (change: Partial<SearchFilterValues>) => {
    setSheet(null);
    onChange({ ...filters, ...change });
  };
  const close = () => setSheet(null);

  return (
    <div className="search-filters" role="group" aria-label="Search filters">
      <button
        type="button"
        className="search-filter"
        disabled={mailboxes.length > FOLDERS_SHEET_LIMIT}
        onClick={() => setSheet('folders')}
      >
        Folders <span className="search-filter-dot" aria-hidden="true" />
      </button>
      <button
        type="button"
        className="search-filter"
        aria-label={filters.emails === 'all' ? undefined : `Emails: ${emailOption?.title}`}
        onClick={() => setSheet('emails')}
      >
        {filters.emails === 'all' ? 'Emails' : <EmailIcon size={18} />}
      </button>
      <button type="button" className="search-filter" onClick={() => setSheet('aliases')}>
        Aliases {filters.aliases === 'all' ? null : <span className="search-filter-dot" aria-hidden="true" />}
      </button>

      {sheet === 'folders' ? (
        <Sheet title="Search in folder:" onClose={close}>
          <ul className="search-choices">
            {sortMailboxes(mailboxes).map((mailbox) => (
              <Choice key={mailbox.id} isChosen={mailbox.id === filters.folders} onChoose={() => choose({ folders: mailbox.id })}>
                <MailboxIcon path={mailbox.path} size={22} />
                <span className="search-choice-name">{mailbox.name}</span>
              </Choice>
            ))}
          </ul>
        </Sheet>
      ) : null}
      {sheet === 'emails' ? (
        <Sheet title="Search email:" onClose={close}>
          <ul className="search-choices">
            {SEARCH_EMAIL_OPTIONS.map((option) => {
              const Icon = SEARCH_EMAIL_ICONS[option.label];
              return (
                <Choice key={option.label} isChosen={option.label === filters.emails} onChoose={() => choose({ emails: option.label })}>
                  <Icon size={22} />
                  <span className="search-choice-name">{option.title}</span>
                </Choice>
              );
            })}
          </ul>
        </Sheet>
      ) : null}
      {sheet === 'aliases' ? (
        <Sheet title="Search by aliases:" onClose={close}>
          <ul className="search-choices">
            <Choice isChosen={filters.aliases === 'all'} onChoose={() => choose({ aliases: 'all' })}>
              <span className="search-choice-name">All aliases</span>
            </Choice>
            {aliases.map((alias, position) => (
              <Choice key={alias.id} isChosen={alias.address === filters.aliases} onChoose={() => choose({ aliases: alias.address })}>
                <MaskIcon position={position < MASK_COLOURS.length ? position : 0} />
                <span className="search-choice-name">{alias.address}</span>
              </Choice>
            ))}
          </ul>
        </Sheet>
      ) : null}
    </div>
  );
}
