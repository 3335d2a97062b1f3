import { InfoTip } from '../kit/Tooltip';
import { PASSWORD_TIP_ITEMS, PASSWORD_TIP_TITLE } from './passwordRules';

function TipText() {
  return (
    <span className="password-tip">
      {PASSWORD_TIP_TITLE}
      <ul>
        {PASSWORD_TIP_ITEMS.map((item) => (
          <li key={item}>{item}</li>
        ))}
      </ul>
    </span>
  );
}

/** The label of a new-password field with the tip of what a strong password needs, to its right. */
export function PasswordLabel({ htmlFor, children }: { htmlFor: string; children: string }) {
  return (
    <div className="password-label">
      <label htmlFor={htmlFor}>{children}</label>
      <InfoTip content={<TipText />} />
    </div>
  );
}
