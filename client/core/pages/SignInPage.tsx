export { SignInPage } from '../../auth/SignInPage';
