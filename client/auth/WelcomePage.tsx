import { useEffect, useState } from 'react';
import Confetti from 'react-confetti';
import { Link } from 'react-router';
import { APP_ROUTES } from '../core/constants';
import { AuthWrapper } from '../core/layout/AuthWrapper';
import './signUp.css';

function useWindowSize(): [number, number] {
  const [size, setSize] = useState<[number, number]>(() => [window.innerWidth, window.innerHeight]);
  useEffect(() => {
    const onResize = () => setSize([window.innerWidth, window.innerHeight]);
    window.addEventListener('resize', onResize);
    return () => window.removeEventListener('resize', onResize);
  }, []);
  return size;
}

export function WelcomePage() {
  const [width, height] = useWindowSize();
  return (
    <AuthWrapper isShowHeader progress={100} progressClassName="sign-up-progress">
      <div className="welcome">
        <div className="welcome-picture">
          <Confetti
            // over the whole window, not only the picture
            style={{ position: 'fixed' }}
            width={width}
            height={height}
            numberOfPieces={600}
            recycle={false}
            tweenDuration={35000}
          />
          <span className="welcome-emoji" role="img" aria-label="Celebration">
            🎉
          </span>
        </div>
        <h1>Welcome to Velmor Mail!</h1>
        <p>
          Your registration is now complete, and your
          <br /> account has been successfully created.
        </p>
        <Link to={APP_ROUTES.AUTH.SIGN_IN} className="button welcome-sign-in">
          Sign in now!
        </Link>
      </div>
    </AuthWrapper>
  );
}
